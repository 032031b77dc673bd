/*
 * Supplies the selection scenes' level buttons with lock state, colour, picture, shown name and
 * progress pips. Lock state and progress come from the player's level records and the chapter
 * table; the drawing helpers take those results and do nothing when their image or box is null.
 */
#include "game/ui/stage/StagePlan.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/lang/TQLang.h"
#include "game/data/ConfigManagers.h"
#include "game/data/EXUserDataManager.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

std::int32_t LockTypeOf(std::string_view levelID) {
    auto record = EXUserDataManager::SP()->GetLevelData(levelID);
    return record ? record->Type : LevelLock::Locked;
}

void ShowLockColour(Image* image, std::int32_t lockType) {
    if (!image) return;
    image->SetColor(lockType != LevelLock::Locked ? Color::White() : Color(0.5f, 0.5f, 0.5f, 1));
}

void SetLevelPicture(Image* image, const std::string& name) {
    if (!image || name.empty()) return;
    const std::string path = "Img/" + name;
    if (auto sprite = Sprite::LoadResource(path)) {
        image->SetSprite(sprite);
        return;
    }
    static std::set<std::string> reported;
    // insert reports true only for a path not seen before, which limits the warning to one per
    // picture for the whole run.
    if (reported.insert(path).second)
        Log::Warning(Cat("Selection screen: no picture \"", path,
                         "\" under the resources; the button keeps its own"));
}

std::string ShownName(std::string_view kind, const std::string& id, const std::string& name) {
    const std::string key = Cat(kind, ".", id);
    return TQLang::Find(key) ? TQLang::Text(key) : name;
}

PlanCount CountPlan(std::string_view levelID, std::int32_t lockType) {
    PlanCount plan;
    if (auto chapter = ChapterVoCfgMgr::SP()->GetConfig(std::string(levelID)))
        plan.total = static_cast<std::int32_t>(chapter->Describe.size());
    auto record = EXUserDataManager::SP()->GetLevelData(levelID);
    // An empty total also covers a missing chapter, so past this line the second chapter lookup
    // can be dereferenced.
    if (!record || plan.total == 0) return plan;
    if (lockType == LevelLock::Passed) {
        plan.reached = plan.total;
    } else if (record->SayId != 0) {
        const auto& describe = ChapterVoCfgMgr::SP()->GetConfig(std::string(levelID))->Describe;
        auto it = std::find(describe.begin(), describe.end(), record->SayId);
        // The count is the place plus one: with Describe {10, 20, 30} and SayId 20, 2 of 3 are
        // reached. A SayId that is not in the list counts as 0.
        plan.reached =
            it == describe.end() ? 0 : static_cast<std::int32_t>(it - describe.begin()) + 1;
    }
    return plan;
}

// Only appends and never clears the box, so a second call for the same box would add a second row
// of pips.
void AddPips(RectTransform* box, const PlanCount& plan, const std::shared_ptr<Sprite>& reached,
             const std::shared_ptr<Sprite>& unreached) {
    if (!box) return;
    for (std::int32_t i = 0; i < plan.total; ++i) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Pip", box->gameObject());
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({35, 35});
        auto* image = go->AddComponent<Image>();
        image->SetSprite(i < plan.reached ? reached : unreached);
        // Keeps the pips from catching clicks meant for the button beneath them.
        image->SetRaycastTarget(false);
    }
}

}  // namespace Game
