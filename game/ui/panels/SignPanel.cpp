/*
 * Runs the daily sign-in calendar. When the panel is created, the stored sign date and step number
 * decide whether today's step can still be collected; the step items are then built from the
 * sign-in table and the current one is kept in m_curItem. Showing the panel closes it again if
 * nothing is due, and a click pays the energy, stores the date and disarms the button. m_isQD
 * carries "nothing to collect" from creation and the click to the next show, while m_bound tells
 * teardown whether a click handler is still attached.
 */
#include "game/ui/panels/SignPanel.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXUserDataManager.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/GameTManager.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr std::int32_t kSteps = 7;

void show(const ObjectRef<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

// Hides all three marks, so it has to run before Init, which turns on those the step needs.
void SignItem::Awake() {
    show(PassObj, false);
    show(SignObj, false);
    show(tlObj, false);
}

void SignItem::Init(bool isPass, std::int32_t tl, const std::string& day) {
    // Grey is the starting state; IsPass and IsCurDay paint over it with white, so this has to
    // come first.
    if (Image* i = img.Get()) i->SetColor(kGrey);
    // Stored for collected steps too, ahead of the early return, because QD reads the amount from
    // here and not from the text.
    tlnum = tl;
    if (Text* t = dayNum.Get()) t->SetText(day);
    if (isPass) {
        IsPass();
        return;
    }
    show(tlObj, true);
    if (Text* t = tlNum.Get()) t->SetText(std::to_string(tl));
}

void SignItem::IsPass() {
    if (Image* i = img.Get()) i->SetColor(Color::White());
    show(PassObj, true);
    show(SignObj, false);
    show(tlObj, false);
}

void SignItem::IsCurDay() {
    show(SignObj, true);
    if (Image* i = img.Get()) i->SetColor(Color::White());
}

std::string SignPanelCtrl::TodayText(std::chrono::system_clock::time_point utc) {
    const std::int64_t offset = Time::LocalOffsetSeconds(std::chrono::system_clock::time_point{});
    // The offset is added by hand, so gmtime_r must do the split; localtime_r would apply the zone
    // twice. With an offset of 3600, 23:30 UTC becomes 00:30 and the text names the next day.
    const std::time_t local = std::chrono::system_clock::to_time_t(utc) + offset;
    std::tm parts{};
    gmtime_r(&local, &parts);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y/%m/%d", &parts);
    return buf;
}

void SignPanelCtrl::created() {
    SignPanel* view = m_view.Get();
    auto* user = EXUserDataManager::SP();
    // The date is fixed here, and QD stores this same string even if midnight passes while the
    // panel is open.
    m_timeStr = TodayText(Time::UtcNow());
    m_isQD = false;
    m_curItem.Reset();
    TQButtonScale* btn = view->SignBtn.Get();
    if (user->LastSign() != m_timeStr && user->SignNumber() <= kSteps) {
        if (btn) {
            btn->onClick.Add(Delegate<void()>::Bind<&SignPanelCtrl::QD>(this));
            m_bound = true;
        }
    } else {
        if (btn)
            if (Image* i = btn->gameObject()->GetComponent<Image>()) i->SetColor(kGrey);
        m_isQD = true;
    }
    GameObject* templ = view->item.Get();
    RectTransform* box = view->content.Get();
    if (templ && box) {
        const std::string lang = EXHelpUtils::SystemLanguage();
        for (const auto& step : SignVoCfgMgr::SP()->signVoList()) {
            GameObject* go = GameObject::Instantiate(templ, box->gameObject());
            go->SetName("item" + std::to_string(step->ID));
            go->SetActive(true);
            auto* si = go->GetComponent<SignItem>();
            if (!si) continue;
            // Steps below the sign number are collected and the equal one is current: with sign
            // number 3, steps 1 and 2 are marked passed and 3 becomes m_curItem. The current item
            // is kept even if today is already signed; only its highlight depends on m_isQD.
            si->Init(step->ID < user->SignNumber(), step->tlNum, step->GetLang(lang));
            if (step->ID == user->SignNumber()) m_curItem = si;
        }
    }
    if (SignItem* cur = m_curItem.Get(); cur && !m_isQD) cur->IsCurDay();
}

void SignPanelCtrl::showed() {
    // Opened with the welcome screen's button: stays, whatever there is to collect.
    if (auto* story = GameTManager::SP(); story->SignClick) {
        // The flag counts for one show only; left set, it would keep later automatic shows open
        // with nothing to collect.
        story->SignClick = false;
        return;
    }
    if (m_isQD) Hide();
}

void SignPanelCtrl::QD() {
    auto* user = EXUserDataManager::SP();
    if (SignItem* cur = m_curItem.Get()) {
        user->ChangeEnergy(cur->tlnum);
        cur->IsPass();
        m_isQD = true;
    }
    user->SetLastSign(m_timeStr);
    if (SignPanel* view = m_view.Get())
        if (TQButtonScale* btn = view->SignBtn.Get()) {
            // Drops the click handler so a second click cannot pay again; m_bound is cleared below
            // to match, and teardown then has nothing to remove.
            btn->onClick.Clear();
            if (Image* i = btn->gameObject()->GetComponent<Image>()) i->SetColor(kGrey);
        }
    m_bound = false;
}

void SignPanelCtrl::destoryed() {
    if (!m_bound) return;
    if (SignPanel* view = m_view.Get())
        if (TQButtonScale* btn = view->SignBtn.Get())
            btn->onClick.Remove(Delegate<void()>::Bind<&SignPanelCtrl::QD>(this));
    m_bound = false;
}

}  // namespace Game

// tlnum is not registered because Init fills it at run time from the table.
TOLQ_COMPONENT(Game::SignItem, "SignItem") {
    t.Field("PassObj", &Game::SignItem::PassObj);
    t.Field("img", &Game::SignItem::img);
    t.Field("SignObj", &Game::SignItem::SignObj);
    t.Field("tlObj", &Game::SignItem::tlObj);
    t.Field("tlNum", &Game::SignItem::tlNum);
    t.Field("dayNum", &Game::SignItem::dayNum);
}

TOLQ_COMPONENT(Game::SignPanel, "SignPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("content", &Game::SignPanel::content);
    t.Field("item", &Game::SignPanel::item);
    t.Field("SignBtn", &Game::SignPanel::SignBtn);
}
