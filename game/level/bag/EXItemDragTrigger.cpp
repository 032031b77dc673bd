/*
 * Counts the overlapped objects the dragged item reacts to, and plays one animator state when the
 * count leaves zero and another when it returns there.
 */
#include "game/level/bag/EXItemDragTrigger.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Game {

using namespace Tolq::Engine;

bool EXItemDragTriggerBase::Reacts(const Collider2D* other) const {
    // Contacts before SetBagItemVo or after OnDestroy match nothing, so they leave the count
    // alone.
    if (!m_BagItemVo || !other) return false;
    const auto& names = m_BagItemVo->Triggers;
    return std::find(names.begin(), names.end(), other->gameObject()->name()) != names.end();
}

void EXItemDragTriggerAnimate::OnTriggerEnter2D(Collider2D* other) {
    if (!Reacts(other)) return;
    if (m_Count == 0) play(EnterAnimateName);
    ++m_Count;
}

// Entering A and B and then leaving both takes the count 1, 2, 1, 0: the enter state plays at the
// first step, the exit state at the last.
void EXItemDragTriggerAnimate::OnTriggerExit2D(Collider2D* other) {
    if (!Reacts(other)) return;
    --m_Count;
    if (m_Count == 0) play(ExitAnimateName);
}

void EXItemDragTriggerAnimate::play(const std::string& state) {
    // Looked up on first use, and again if the reference has emptied.
    if (!m_Animator.Get()) m_Animator = gameObject()->GetComponent<Animator>();
    if (Animator* animator = m_Animator.Get()) animator->Play(state);
}

}  // namespace Game

TOLQ_COMPONENT(Game::EXItemDragTriggerBase, "EXItemDragTriggerBase") {}
TOLQ_COMPONENT(Game::EXItemDragTriggerAnimate, "EXItemDragTriggerAnimate") {
    t.Base<Game::EXItemDragTriggerBase>();
    t.Field("EnterAnimateName", &Game::EXItemDragTriggerAnimate::EnterAnimateName);
    t.Field("ExitAnimateName", &Game::EXItemDragTriggerAnimate::ExitAnimateName);
}
