#pragma once
// On a button: opens the store channel's rating page. The channel hands the address over as its
// extra value "Key1"; only http and https addresses open. A button that never received an
// address does nothing when pressed and says so in the log.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/channel/ChannelManager.h"

namespace Tolq {
class TQButtonScale;
}

namespace Game {

class RateOpenUrlScript : public Tolq::Engine::Component, public IChannelLink {
public:
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> m_Btn;
    std::string m_URL;  // may also be set in the scene

    // The channel entry's extra values; the link is the one under "Key1".
    void ChannelLink(const std::map<std::string, std::string>& values) override;

    void Start() override;
    void OnDestroy() override;
    void onClickBtn();
};

}  // namespace Game
