#pragma once
// The panel over a won level: end text, ad box, next level.
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class GameWinPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> AdsBox;  // where the rectangle ad goes
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> endText;
};

class GameWinPanelCtrl : public Tolq::TQUICtrlTemplate<GameWinPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
