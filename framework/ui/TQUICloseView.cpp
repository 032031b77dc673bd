/*
 * Connects the click of the button on the same object to CloseView of the panel around it, which
 * is looked up at each click.
 */
#include "framework/ui/TQUICloseView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/ui/TQUIBaseView.h"
#include "framework/ui/buttons/TQButtonScale.h"

namespace Tolq {

using namespace Engine;

void TQUICloseView::Awake() {
    m_Btn = gameObject()->GetComponent<TQButtonScale>();
    // m_Btn stays empty here, which OnDestroy tests before it unbinds.
    if (!m_Btn) {
        Log::Error(
            Cat("TQUICloseView on \"", gameObject()->PathFrom(), "\": no TQButtonScale beside it"));
        return;
    }
    m_Btn->onClick.Add(Delegate<void()>::Bind<&TQUICloseView::onClick>(this));
}

void TQUICloseView::OnDestroy() {
    // The delegate is built from the same method and object as in Awake so that it matches the one
    // added there.
    if (m_Btn) m_Btn->onClick.Remove(Delegate<void()>::Bind<&TQUICloseView::onClick>(this));
}

void TQUICloseView::onClick() {
    if (auto* view = gameObject()->GetComponentInParent<TQUIBaseView>()) view->CloseView();
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQUICloseView, "TQUICloseView") {}
