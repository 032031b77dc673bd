#pragma once
// A level's playing time and grade, handed over as a PingfenMess in the panel's user data.
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class Text;
}  // namespace Engine
}  // namespace Tolq

namespace Game {

struct PingfenMess {
    std::string time;
    std::string grade;
};

class PingfenPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> time;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> grade;
};

class PingfenPanelCtrl : public Tolq::TQUICtrlTemplate<PingfenPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

protected:
    // Without a PingfenMess the texts stay as they are.
    void showed() override;
};

}  // namespace Game
