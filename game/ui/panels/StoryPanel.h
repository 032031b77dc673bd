#pragma once
// Narration, one line at a time, with previous and next.
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class StoryPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> PreBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> storyText;
};

class StoryPanelCtrl : public Tolq::TQUICtrlTemplate<StoryPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
