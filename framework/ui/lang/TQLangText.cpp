/*
 * Routes waking, enabling and key changes into Apply, which compares the label with m_Shown to
 * tell whether other code has written to it since.
 */
#include "framework/ui/lang/TQLangText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "framework/ui/lang/TQLang.h"

namespace Tolq {

using namespace Engine;

void TQLangText::SetKey(std::string key) {
    m_Key = std::move(key);
    Apply(true);
}

void TQLangText::Awake() {
    Apply(false);
}

void TQLangText::OnEnable() {
    if (m_Revision != TQLang::Revision()) Apply(false);
}

void TQLangText::Apply(bool takeBack) {
    m_Revision = TQLang::Revision();
    if (m_Key.empty()) return;
    auto* text = gameObject()->GetComponent<Text>();
    if (!text) {
        Log::Warning(Cat("TQLangText on '", gameObject()->name(), "' has no text to fill"));
        return;
    }
    // If m_Shown is "Start" and the label now reads "3/5", other code wrote it and it stays. An
    // empty m_Shown means nothing was put there yet.
    if (!takeBack && !m_Shown.empty() && text->text() != m_Shown) return;
    m_Shown = TQLang::Text(m_Key);
    text->SetText(m_Shown);
}

TOLQ_COMPONENT(TQLangText, "TQLangText") {
    t.Field("m_Key", &TQLangText::m_Key);
}

}  // namespace Tolq
