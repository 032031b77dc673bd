/*
 * On Awake, hands its own object to the controller registered under UIID, which must therefore be
 * registered earlier; a lookup that fails is only logged and not repeated.
 */
#include "framework/ui/TQUILink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/ui/TQUIMananger.h"

namespace Tolq {

void TQUILink::Awake() {
    TQUIBaseCtrl* ctrl = TQUIMananger::SP()->GetUICtrl(UIID);
    if (!ctrl) {
        Log::Warning(Cat("TQUILink on \"", gameObject()->PathFrom(),
                         "\": no panel controller for id ", UIID, "; nothing linked"));
        return;
    }
    ctrl->Link(gameObject());
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQUILink, "TQUILink") {
    t.Field("UIID", &Tolq::TQUILink::UIID);
}
