/*
 * Links a button's click to a call on the other-SDK plug-in, from Start() until OnDestroy().
 */
#include "game/ui/links/OppoJumpLeisureSubjectScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "sdk/plugin/TQPluginSDK.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

void OppoJumpLeisureSubjectScript::Start() {
    m_Btn = gameObject()->GetComponent<TQButtonScale>();
    // An object without the button is logged and left unwired; the component itself stays in
    // place.
    if (TQButtonScale* b = m_Btn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&OppoJumpLeisureSubjectScript::onClickBtn>(this));
    else
        Log::Error(Cat("OppoJumpLeisureSubjectScript on '", gameObject()->PathFrom(),
                       "': no TQButtonScale on the object"));
}

void OppoJumpLeisureSubjectScript::OnDestroy() {
    // The delegate is built again from the same object and method, so it matches the one Start()
    // added. The button may already be gone, hence the test.
    if (TQButtonScale* b = m_Btn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&OppoJumpLeisureSubjectScript::onClickBtn>(this));
}

void OppoJumpLeisureSubjectScript::onClickBtn() {
    // The plug-in is fetched on each click, and a null one makes the click do nothing.
    if (TQOtherSDKPlugin* plugin = TQPluginSDKMgr::TQOtherSDKPlugin())
        plugin->CustomMethod("OppoGameCenter", "JumpLeisureSubject");
}

}  // namespace Game

TOLQ_COMPONENT(Game::OppoJumpLeisureSubjectScript, "OppoJumpLeisureSubjectScript") {}
