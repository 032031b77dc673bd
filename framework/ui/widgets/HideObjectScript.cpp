/*
 * Deactivates the object in Start, not in Awake, so its components can wake first.
 */
#include "framework/ui/widgets/HideObjectScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Tolq {

void HideObjectScript::Start() {
    gameObject()->SetActive(false);
}

TOLQ_COMPONENT(HideObjectScript, "HideObjectScript") {}

}  // namespace Tolq
