#pragma once
// On a button: opens the leisure section of the store channel's game centre through the other-SDK
// plug-in (nothing happens on a platform without it).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tolq {
class TQButtonScale;
}

namespace Game {

class OppoJumpLeisureSubjectScript : public Tolq::Engine::Component {
public:
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> m_Btn;

    void Start() override;
    void OnDestroy() override;
    void onClickBtn();
};

}  // namespace Game
