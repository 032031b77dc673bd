/*
 * Trades a rewarded video for the story answer. Showing the panel and clicking either button both
 * lead to askVideo; the ad's result comes back through onTipHandle, and only a true result goes on
 * to GetAnswer, which hides the panel and plays the answer for the current level.
 */
#include "game/ui/panels/TipGuidPanel.h"

#include "engine/core/Registry.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/ConfigRecords.h"
#include "game/level/LevelManager.h"
#include "game/ui/panels/StoryAnswer.h"
#include "sdk/ads/AdsUtils.h"

namespace Game {

using namespace Tolq;

void TipGuidPanelCtrl::created() {
    bindClicks(true);
}

void TipGuidPanelCtrl::destoryed() {
    bindClicks(false);
}

// Adds or removes the same delegate on both buttons, so creation and teardown stay matched; an
// unset button is skipped.
void TipGuidPanelCtrl::bindClicks(bool bind) {
    TipGuidPanel* view = View();
    if (!view) return;
    const auto d = Delegate<void()>::Bind<&TipGuidPanelCtrl::askVideo>(this);
    for (const Engine::ObjectRef<TQButtonScale>* ref : {&view->AdsBtn, &view->GetAnswerBtn})
        if (TQButtonScale* b = ref->Get()) {
            if (bind)
                b->onClick.Add(d);
            else
                b->onClick.Remove(d);
        }
}

void TipGuidPanelCtrl::showed() {
    askVideo();
}

void TipGuidPanelCtrl::askVideo() {
    AdsUtils::SP()->ShowRewardedVideo(TQEventHandler::Bind<&TipGuidPanelCtrl::onTipHandle>(this));
}

void TipGuidPanelCtrl::onTipHandle(std::string_view, Args args) {
    // The kind is checked before AsBool, and an empty or non-Bool result counts as not watched.
    if (!args.empty() && args[0].GetKind() == Variant::Kind::Bool && args[0].AsBool()) GetAnswer();
}

void TipGuidPanelCtrl::GetAnswer() {
    Hide();
    PlayStoryAnswer(LevelManager::SP()->CurLevelVo()->ID);
}

}  // namespace Game

TOLQ_COMPONENT(Game::TipGuidPanel, "TipGuidPanel") {
    t.Base<Tolq::TQUIBaseView>();
    t.Field("AdsBtn", &Game::TipGuidPanel::AdsBtn);
    t.Field("GetAnswerBtn", &Game::TipGuidPanel::GetAnswerBtn);
}
