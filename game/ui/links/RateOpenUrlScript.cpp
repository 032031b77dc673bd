/*
 * Opens the address held in m_URL when its button is clicked. The address comes from the scene or
 * from ChannelLink(), and it is read at the click, so it may arrive before or after Start().
 */
#include "game/ui/links/RateOpenUrlScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "framework/ui/buttons/TQButtonScale.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

void RateOpenUrlScript::ChannelLink(const std::map<std::string, std::string>& values) {
    auto it = values.find("Key1");
    // A channel entry without "Key1" clears the address, including one set in the scene.
    m_URL = it == values.end() ? std::string() : it->second;
}

void RateOpenUrlScript::Start() {
    m_Btn = gameObject()->GetComponent<TQButtonScale>();
    if (TQButtonScale* b = m_Btn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&RateOpenUrlScript::onClickBtn>(this));
    else
        Log::Error(Cat("RateOpenUrlScript on '", gameObject()->PathFrom(),
                       "': no TQButtonScale on the object"));
}

void RateOpenUrlScript::OnDestroy() {
    // Takes the click handler off while this object still exists, since the delegate is bound to
    // it; a button that is already gone needs nothing.
    if (TQButtonScale* b = m_Btn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&RateOpenUrlScript::onClickBtn>(this));
}

void RateOpenUrlScript::onClickBtn() {
    // An empty address ends here with a warning that names the object, so OpenURL is not called.
    if (m_URL.empty()) {
        Log::Warning(Cat("RateOpenUrlScript on '", gameObject()->PathFrom(),
                         "': the channel gave this button no rating link; nothing opened"));
        return;
    }
    Platform::OpenURL(m_URL);  // refuses and logs anything but http and https
}

}  // namespace Game

TOLQ_COMPONENT(Game::RateOpenUrlScript, "RateOpenUrlScript") {
    t.Field("m_URL", &Game::RateOpenUrlScript::m_URL);
}
