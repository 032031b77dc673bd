#pragma once
// A character's lines, typed out, while the camera zooms in.
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class SayPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> otherBtn;  // the close area
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> SayText;
    std::vector<Tolq::Engine::ObjectRef<Tolq::Engine::Image>>
        CharactarsImg;  // the character pictures
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> ContinueText;
};

class SayPanelCtrl : public Tolq::TQUICtrlTemplate<SayPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
