#pragma once
// The panel over a lost level: end text, ad box, home and replay.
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

class GameLosePanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> HomeBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> ResetBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> AdsBox;  // where the rectangle ad goes
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> EndText;
};

class GameLosePanelCtrl : public Tolq::TQUICtrlTemplate<GameLosePanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
