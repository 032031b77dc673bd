#pragma once
// A level's playing time and grade.
#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class Text;
}  // namespace Engine
}  // namespace Tolq

namespace Game {

class PingfenPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> time;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> grade;
};

class PingfenPanelCtrl : public Tolq::TQUICtrlTemplate<PingfenPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
