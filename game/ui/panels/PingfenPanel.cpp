/*
 * Copies the time and grade strings from the panel's user data into its two labels whenever it is
 * shown, and leaves them alone when the data is of another kind.
 */
#include "game/ui/panels/PingfenPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace Game {

void PingfenPanelCtrl::showed() {
    if (m_userData.GetKind() != Tolq::Variant::Kind::Record) return;
    std::shared_ptr<PingfenMess> mess;
    try {
        mess = m_userData.AsRecord<PingfenMess>();
    } catch (const Tolq::VariantError&) {
        return;  // some other record
    }
    if (!mess) return;
    PingfenPanel* v = m_view.Get();
    // A label not set in the prefab is skipped; the other is still filled.
    if (auto* t = v->time.Get()) t->SetText(mess->time);
    if (auto* g = v->grade.Get()) g->SetText(mess->grade);
}

}  // namespace Game

TOLQ_COMPONENT(Game::PingfenPanel, "PingfenPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("time", &Game::PingfenPanel::time);
    t.Field("grade", &Game::PingfenPanel::grade);
}
