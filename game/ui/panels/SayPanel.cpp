/*
 * Plays blocks of dialogue lines in a panel, by button presses or on a timer. Showing the panel
 * passes the requested block to Init, which settles the block that really plays, resets the
 * buttons and starts one of the two modes. Both modes advance through btnClick, which walks
 * m_textIndex over the lines, has setText type each one and, past the last, chains to another
 * block or reports the choice. Timed play takes its pace from m_speed, which setText works out for
 * each line.
 */
#include "game/ui/panels/SayPanel.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/effects/BlurCtrl.h"
#include "game/data/ConfigManagers.h"
#include "game/data/ConfigRecords.h"
#include "game/data/WordConfig.h"
#include "game/level/CameraCtrl.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/GameTManager.h"
#include "game/level/SayInit.h"
#include "game/ui/word/WordGameTool.h"

TOLQ_COMPONENT(Game::SayPanel, "SayPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("otherBtn", &Game::SayPanel::otherBtn);
    t.Field("NextBtn", &Game::SayPanel::NextBtn);
    t.Field("SayText", &Game::SayPanel::SayText);
    t.Field("CharactarsImg", &Game::SayPanel::CharactarsImg);
    t.Field("ContinueText", &Game::SayPanel::ContinueText);
}

namespace Game {

using namespace Tolq::Engine;

namespace {
// The first active object of the active scene with this name.
GameObject* findByName(GameObject* go, const std::string& name) {
    // An inactive object ends the search of its whole branch, since nothing beneath it can be
    // active in the hierarchy.
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (std::size_t i = 0; i < go->childCount(); ++i)
        if (GameObject* hit = findByName(go->child(i), name)) return hit;
    return nullptr;
}

GameObject* findInScene(const std::string& name) {
    std::vector<GameObject*> roots;
    SceneManager::GetRootGameObjects(roots);
    for (GameObject* r : roots)
        if (GameObject* hit = findByName(r, name)) return hit;
    return nullptr;
}

std::size_t lineCount(const SayVo& say) {
    return say.sayText.size();
}

// Characters are code points: every byte that does not continue a UTF-8 sequence.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    // An accented letter stored as the bytes C3 A9 counts once: C3 masks to C0 and is counted, A9
    // masks to 80 and is not.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

// Names match exactly, case included, so "White" with a capital gives black.
Color SayPanelCtrl::LineColor(std::string_view name) {
    if (name == "white") return Color::White();
    if (name == "red") return {0.80f, 0.12f, 0.10f, 1};
    if (name == "green") return {0.10f, 0.55f, 0.18f, 1};
    if (name == "yellow") return {0.85f, 0.62f, 0.05f, 1};
    return Color::Black();
}

void SayPanelCtrl::showed() {
    // Init does not reset the line index itself, so it has to be 0 before Init runs; btnClick does
    // the same before it chains.
    m_textIndex = 0;
    auto init = UserData().AsRecord<SayInit>();
    if (!init) {
        Hide();
        return;
    }
    Init(init->sayID, init->isRefresh, init->isAuto);
}

// Runs a second pass when the requested block is swapped for its misleading one, so that block
// gets the same lookup and button reset. With isAuto the swap is never considered and the answer
// plays as requested.
void SayPanelCtrl::Init(std::int32_t sayID, bool isCloseCameraMove, bool isAuto) {
    for (;;) {
        m_CurSay = SayVoCfgMgr::SP()->GetConfig(sayID);
        if (SayPanel* v = View()) {
            // Without clearing, each chained block would add another btnClick to the button and
            // one press would skip lines.
            if (v->otherBtn) v->otherBtn->onClick.Clear();
            if (v->NextBtn) v->NextBtn->onClick.Clear();
        }
        if (!m_CurSay) {
            Tolq::Log::Warning(
                Tolq::Cat("SayPanel: no dialogue block ", sayID, " in ", SayVoCfgMgr::kResource));
            Hide();
            return;
        }
        if (isAuto) {
            GetAnswer();
            return;
        }
        if (!isCloseCameraMove) CameraCtrl::SP()->CameraMoving();
        // A choice other than the level's current one plays its misleading block; the camera
        // is already where it should be.
        if (m_CurSay->IsContinue && m_CurSay->misleadSayId != 0 &&
            GameTManager::SP()->CurSayID() != m_CurSay->SayID) {
            stopAuto();
            sayID = m_CurSay->misleadSayId;
            isCloseCameraMove = true;
            isAuto = false;
            continue;
        }
        break;
    }
    // For an automatic block both buttons stay cleared, so presses neither skip its lines nor
    // close the panel.
    if (!m_CurSay->IsAuto) {
        if (SayPanel* v = View()) {
            if (v->NextBtn)
                v->NextBtn->onClick.Add(
                    Tolq::Delegate<void()>::Bind<&SayPanelCtrl::btnClick>(this));
            if (v->otherBtn)
                v->otherBtn->onClick.Add(Tolq::Delegate<void()>::Bind<&SayPanelCtrl::Hide>(this));
        }
        // The first line types at once, without waiting for a press.
        btnClick();
    } else {
        startAuto();
    }
}

// One step of the dialogue, from a press or from AutoEnd. A block of two lines takes three steps:
// two type the lines and the third finishes the block.
void SayPanelCtrl::btnClick() {
    if (!m_CurSay) return;
    const std::shared_ptr<const SayVo> say = m_CurSay;  // Init below may replace it
    if (m_textIndex < static_cast<std::int32_t>(lineCount(*say))) {
        m_text =
            SayTextVoCfgMgr::SP()->GetConfig(say->sayText[static_cast<std::size_t>(m_textIndex)]);
        // A line id with no record types nothing, but the index still moves on, so the block
        // cannot get stuck on it.
        if (m_text) setText(m_text->SayID);
        m_textIndex += 1;
        return;
    }
    // Back to the first line before anything else: a following block starts there, and a block
    // with neither nextID nor IsContinue starts over on the next press.
    m_textIndex = 0;
    if (say->nextID != 0) {
        // The following block plays on in the open panel, the camera staying where it is.
        Init(say->nextID, true, false);
    } else if (say->IsContinue) {
        GameTManager::SP()->EndChange(say->SayID);
    }
}

// Typing time grows with the text's length: a configured speed of 0.5 and 20 characters give 0.5 *
// 20 / 10 = 1 second. It is stored before the view is checked, so AutoEnd has its pace even when
// there is no label to type into.
void SayPanelCtrl::setText(std::int32_t id) {
    auto line = SayTextVoCfgMgr::SP()->GetConfig(id);
    if (!line) return;
    const std::string text = line->GetLang(EXHelpUtils::SystemLanguage());
    m_speed = WordConfig::SP()->Speed() * static_cast<float>(codePoints(text)) / 10.0f;
    SayPanel* v = View();
    if (!v || !v->SayText) return;
    Text* label = v->SayText.Get();
    // A press may come while the previous line is still typing; its tween has to go, or two would
    // write to the same label.
    Tweens::Kill(label);
    label->SetText("");
    label->SetColor(LineColor(line->Color));
    Tweens::Typing(label, text, m_speed).SetEase(Ease::Linear);
}

// Relies on m_CurSay being set, which Init checks first. The place to show is the scene object
// named by the block's number, so block 12 looks for "12"; without one the lines still play and
// the camera stays.
void SayPanelCtrl::GetAnswer() {
    GameObject* target = findInScene(std::to_string(m_CurSay->SayID));
    if (target) {
        CameraCtrl::SP()->CameraMoving(target->transform()->position());
    } else {
        Tolq::Log::Warning(Tolq::Cat("SayPanel: no scene object named ", m_CurSay->SayID,
                                     " to show the answer at"));
    }
    startAuto();
}

void SayPanelCtrl::startAuto() {
    // Two runs at once would both advance m_textIndex and skip lines, so the earlier one ends
    // first.
    stopAuto();
    WordTimer* host = WordGameTool::SP()->Timer();
    m_AutoRun =
        host->StartRoutine(AutoEnd(static_cast<std::int32_t>(lineCount(*m_CurSay))), "AutoEnd");
}

void SayPanelCtrl::stopAuto() {
    // A handle of 0 means no run was started.
    if (m_AutoRun == 0) return;
    if (WordTimer* host = WordGameTool::SP()->Timer()) host->StopRoutine(m_AutoRun);
    m_AutoRun = 0;
}

Routine SayPanelCtrl::AutoEnd(std::int32_t count) {
    // The bound is inclusive on purpose: the extra step past the last line is the one that chains
    // or reports the choice.
    for (std::int32_t i = 0; i <= count; ++i) {
        btnClick();
        // Read after btnClick, so the wait covers the line just started plus one second to read
        // it.
        co_await WaitForSeconds{m_speed + 1};
    }
}

// Also gives back the camera and, where a blur material is loaded, the blur setting, so closing
// has to go through here rather than the base Hide.
void SayPanelCtrl::Hide() {
    TQUICtrlTemplate::Hide();
    CameraCtrl::SP()->CameraReturn();
    if (Tolq::BlurCtrl::SP()->material) Tolq::BlurCtrl::SP()->ReturnDefualt();
}

}  // namespace Game
