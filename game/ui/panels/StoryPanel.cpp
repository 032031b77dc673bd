/*
 * Pages through narration blocks line by line. Each show takes the SayInit from the user data,
 * tells the HUD the step's place in the chapter and loads the block through Init, which opens the
 * first line by simulating a Next click. Both buttons end in btnClick, which moves m_textIndex and
 * either shows a line, chains to the next block through Init again, or hides the panel.
 * m_textIndex is -1 whenever a block is about to start.
 */
#include "game/ui/panels/StoryPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/GameTManager.h"
#include "game/level/SayInit.h"
#include "game/ui/UIConfig.h"
#include "game/ui/panels/LineBackdrop.h"

TOLQ_COMPONENT(Game::StoryPanel, "StoryPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("PreBtn", &Game::StoryPanel::PreBtn);
    t.Field("NextBtn", &Game::StoryPanel::NextBtn);
    t.Field("storyText", &Game::StoryPanel::storyText);
}

namespace Game {

using Tolq::Variant;
using namespace Tolq::Engine;

Color StoryPanelCtrl::LineColor(std::string_view name) {
    if (name == "black") return Color::Black();
    if (name == "white") return Color::White();
    if (name == "red") return {0.80f, 0.12f, 0.10f, 1};
    if (name == "green") return {0.10f, 0.55f, 0.18f, 1};
    return {0.12f, 0.30f, 0.72f, 1};
}

void StoryPanelCtrl::created() {
    StoryPanel* v = View();
    if (v->PreBtn)
        v->PreBtn->onClick.Add(Tolq::Delegate<void()>::Bind<&StoryPanelCtrl::PreBtn>(this));
    if (v->NextBtn)
        v->NextBtn->onClick.Add(Tolq::Delegate<void()>::Bind<&StoryPanelCtrl::NextBtn>(this));
}

void StoryPanelCtrl::showed() {
    // Init advances by one, so starting at -1 makes index 0 the first line shown.
    m_textIndex = -1;
    auto init = UserData().AsRecord<SayInit>();
    if (!init) {
        Hide();
        return;
    }
    // Remains -1 when the level has no chapter or the block is not among its steps; the HUD is
    // sent that value too.
    std::int32_t position = -1;
    if (auto chapter = ChapterVoCfgMgr::SP()->GetConfig(GameTManager::CurrentLevelId())) {
        const auto& steps = chapter->Describe;
        const auto at = std::find(steps.begin(), steps.end(), init->sayID);
        if (at != steps.end()) position = static_cast<std::int32_t>(at - steps.begin());
    }
    if (auto* bus = Tolq::TQEventManager::SP()) {
        // The position must reach the HUD before the update event that follows. Both are sent
        // ahead of Init, so the HUD hears of the step even if the block is missing and the panel
        // closes.
        bus->ExecuteEvent(Tolq::TQUIEvent::UIUserData,
                          {Variant(EXUIConfig::GameUI), Variant(position)});
        bus->ExecuteEvent(EXEvent::EXUI_GameUI_UpdateTipBtn);
    }
    Init(init->sayID);
}

void StoryPanelCtrl::Init(std::int32_t sayID) {
    m_CurSay = SayVoCfgMgr::SP()->GetConfig(sayID);
    if (!m_CurSay) {
        Tolq::Log::Warning(
            Tolq::Cat("StoryPanel: no story block ", sayID, " in ", SayVoCfgMgr::kResource));
        Hide();
        return;
    }
    btnClick(true);
}

void StoryPanelCtrl::PreBtn() {
    btnClick(false);
}
void StoryPanelCtrl::NextBtn() {
    btnClick(true);
}

void StoryPanelCtrl::showPreBtn(bool show) {
    StoryPanel* v = View();
    if (v && v->PreBtn) v->PreBtn->gameObject()->SetActive(show);
}

// Moves one line and shows it. In a block of three lines the indexes run 0 to 2; Next on 2 gives
// 3, which leaves the block. Previous does not return to an earlier block, since the index
// restarts with each one.
void StoryPanelCtrl::btnClick(bool isnext) {
    if (!m_CurSay) return;
    if (isnext) {
        m_textIndex += 1;
        // Switched on for every Next, then off again below when the index is 0, so only the first
        // line lacks the button.
        showPreBtn(true);
    } else {
        m_textIndex -= 1;
    }
    if (m_textIndex == 0) showPreBtn(false);
    if (m_textIndex < 0) {
        Hide();
        return;
    }
    // This refers into m_CurSay, which Init replaces, so it must not be read after the Init call
    // below.
    const auto& lines = m_CurSay->sayText;
    if (static_cast<std::size_t>(m_textIndex) < lines.size()) {
        m_text = SayTextVoCfgMgr::SP()->GetConfig(lines[static_cast<std::size_t>(m_textIndex)]);
        if (m_text) {
            setText(m_text->SayID);
            return;
        }
        // A missing line is not skipped by itself: control falls through to the block's end, and
        // its remaining lines are left out.
        Tolq::Log::Warning(Tolq::Cat("StoryPanel: block ", m_CurSay->SayID, " names line ",
                                     lines[static_cast<std::size_t>(m_textIndex)], ", which ",
                                     SayTextVoCfgMgr::kResource, " does not have"));
    }
    m_textIndex = -1;
    // The next block is looked up here first, so a nextID without a record closes the panel
    // instead of reaching the warning in Init.
    if (m_CurSay->nextID != 0 && SayVoCfgMgr::SP()->GetConfig(m_CurSay->nextID)) {
        Init(m_CurSay->nextID);
    } else {
        Hide();
    }
}

void StoryPanelCtrl::setText(std::int32_t id) {
    auto line = SayTextVoCfgMgr::SP()->GetConfig(id);
    StoryPanel* v = View();
    if (!line || !v || !v->storyText) return;
    v->storyText->SetText(line->GetLang(EXHelpUtils::SystemLanguage()));
    v->storyText->SetColor(LineColor(line->Color));
    // Comes last so that the backdrop is fitted to the new text, not the previous line.
    FitLineBackdrop(v->storyText.Get());
}

}  // namespace Game
