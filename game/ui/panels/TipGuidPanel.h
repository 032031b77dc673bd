#pragma once
// A rewarded video for the answer of the current story step.
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class TipGuidPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> AdsBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> GetAnswerBtn;
};

class TipGuidPanelCtrl : public Tolq::TQUICtrlTemplate<TipGuidPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
