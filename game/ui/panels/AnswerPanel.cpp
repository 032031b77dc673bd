/*
 * Pages through the answer records of the current level. Each show reloads the list, and each
 * arrow click moves m_page by one. Both then run updatePageBtn(), which brings the page back into
 * range and sets the arrows, before updateTip() draws the record at that page.
 */
#include "game/ui/panels/AnswerPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/LevelManager.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
void showButton(const ObjectRef<TQButtonScale>& b, bool shown) {
    if (TQButtonScale* button = b.Get()) button->gameObject()->SetActive(shown);
}
}  // namespace

// A view without a parent is not activated here. It sends itself with the add-child event, and the
// handler in GameUICtrl parents and activates it.
void AnswerPanel::Show() {
    if (gameObject()->parent()) {
        gameObject()->SetActive(true);
        return;
    }
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(EXEvent::EXUI_GameUI_AddChild, {Variant(static_cast<Object*>(this))});
}

void AnswerPanelCtrl::created() {
    // The page is reset here and not in showed(), so a panel shown again reopens at the page it
    // was left on.
    m_page = 0;
    bindClicks(true);
}

void AnswerPanelCtrl::destoryed() {
    bindClicks(false);
    m_Lists.clear();
}

// Adds or removes both click handlers with identically built delegates, so removal matches what
// was added. Does nothing once the view is gone.
void AnswerPanelCtrl::bindClicks(bool bind) {
    AnswerPanel* view = View();
    if (!view) return;
    const auto next = Delegate<void()>::Bind<&AnswerPanelCtrl::onClickNextBtn>(this);
    const auto pre = Delegate<void()>::Bind<&AnswerPanelCtrl::onClickPreBtn>(this);
    if (TQButtonScale* b = view->NextBtn.Get())
        bind ? b->onClick.Add(next) : b->onClick.Remove(next);
    if (TQButtonScale* b = view->PreBtn.Get()) bind ? b->onClick.Add(pre) : b->onClick.Remove(pre);
}

void AnswerPanelCtrl::showed() {
    m_Lists.clear();
    // Needs a current level, as its record is used without a test. A level without an answer group
    // leaves the list empty.
    if (const auto* group =
            AnswerVoCfgMgr::SP()->GetGroup(LevelManager::SP()->CurLevelVo()->AnswerID))
        m_Lists.assign(group->begin(), group->end());
    updatePageBtn();
    updateTip();
    if (RectTransform* box = View()->Box.Get()) {
        // The box starts at zero so that the tween has something to grow from on a repeated show,
        // when the scale is still 1 from the last one.
        box->SetLocalScale({0, 0, 0});
        Tweens::Scale(box, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
}

// With three pages, page 0 shows Next, page 1 both arrows and page 2 Pre; a page of 3 is pulled
// back to 2. Fewer than two pages hide both arrows.
void AnswerPanelCtrl::updatePageBtn() {
    AnswerPanel* view = View();
    if (!view) return;
    const auto n = static_cast<std::int32_t>(m_Lists.size());
    if (n < 2) {
        showButton(view->NextBtn, false);
        showButton(view->PreBtn, false);
    } else if (m_page <= 0) {
        m_page = 0;
        showButton(view->NextBtn, true);
        showButton(view->PreBtn, false);
    } else if (m_page < n - 1) {
        showButton(view->NextBtn, true);
        showButton(view->PreBtn, true);
    } else {
        m_page = n - 1;
        showButton(view->NextBtn, false);
        showButton(view->PreBtn, true);
    }
}

void AnswerPanelCtrl::updateTip() {
    AnswerPanel* view = View();
    // An empty group leaves the picture and text empty rather than reading past the list.
    const AnswerVo* vo = view && m_page >= 0 && m_page < static_cast<std::int32_t>(m_Lists.size())
                             ? m_Lists[static_cast<std::size_t>(m_page)].get()
                             : nullptr;
    if (!view) return;
    if (Image* img = view->TipImg.Get())
        img->SetSprite(vo ? Sprite::LoadResource(vo->TipImg) : nullptr);
    if (Text* txt = view->TipText.Get())
        txt->SetText(vo ? vo->GetLang(EXHelpUtils::SystemLanguage()) : std::string());
}

// The step may leave the range for a moment: from page 0 it gives -1, which updatePageBtn() sets
// back to 0 before updateTip() reads it.
void AnswerPanelCtrl::onClickPreBtn() {
    --m_page;
    updatePageBtn();
    updateTip();
}

void AnswerPanelCtrl::onClickNextBtn() {
    ++m_page;
    updatePageBtn();
    updateTip();
}

}  // namespace Game

TOLQ_COMPONENT(Game::AnswerPanel, "AnswerPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("Box", &Game::AnswerPanel::Box);
    t.Field("TipImg", &Game::AnswerPanel::TipImg);
    t.Field("TipText", &Game::AnswerPanel::TipText);
    t.Field("NextBtn", &Game::AnswerPanel::NextBtn);
    t.Field("PreBtn", &Game::AnswerPanel::PreBtn);
}
