/*
 * Keeps the bag's row of slots in step with the level's item events. Handlers check the event's
 * arguments and call AddItem or DeleteItem; removals go through takeOne, which drops a slot once
 * its pile is empty, and layout then places the row again. A drag takes two events: the first
 * notes the slot, the second takes an item from it if the drop used it up. m_Slots holds refs that
 * can outlive their slots, so the code reads the row through Slots(). EXItemAtlases loads the
 * atlases the item pictures come from.
 */
#include "game/level/bag/BagPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneData.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/TQEventManager.h"
#include "framework/data/TQTable.h"
#include "game/audio/EXFeedbackSounds.h"
#include "game/data/ConfigManagers.h"
#include "game/level/EXAtlasManager.h"
#include "game/level/EXEvent.h"
#include "game/level/bag/BagItem.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
// Argument i of a bag event, when it has the kind the bag expects; logged otherwise.
bool intArg(std::string_view tag, Args args, std::size_t i, std::int32_t& out) {
    // Only an Int32 is accepted, with no conversion from other kinds; on failure out is left
    // untouched.
    if (i < args.size() && args[i].GetKind() == Variant::Kind::Int32) {
        out = args[i].AsInt();
        return true;
    }
    Log::Error(Cat("BagPanel: \"", tag, "\" needs an int32 item id as argument ", i));
    return false;
}
// A missing argument or one of another kind counts as false without a log, so "DeleteItem" with an
// ID alone takes a single item.
bool boolArg(Args args, std::size_t i) {
    return i < args.size() && args[i].GetKind() == Variant::Kind::Bool && args[i].AsBool();
}
}  // namespace

void BagPanel::Awake() {
    // The item table belongs to the shared manager, so a later bag finds it filled and does not
    // load it again.
    BagItemVoCfgMgr* items = BagItemVoCfgMgr::SP();
    // A broken item table is logged and leaves the bag empty; the HUD still shows.
    if (items->ItemTable().empty()) InitOrLog(*items, TQTextAsset::Load(ItemTablePath));
    // Passing this as the last argument marks the panel as owner of the handlers, which lets
    // OnDestroy remove them in one call.
    if (TQEventManager* bus = TQEventManager::SP()) {
        bus->AddEvent(EXEvent::PickUpItem, TQEventHandler::Bind<&BagPanel::onPickUpItem>(this),
                      this);
        bus->AddEvent(EXEvent::DeleteItem, TQEventHandler::Bind<&BagPanel::onDeleteItem>(this),
                      this);
        bus->AddEvent(EXEvent::BagDragItem, TQEventHandler::Bind<&BagPanel::onBagDragItem>(this),
                      this);
        bus->AddEvent(EXEvent::BagItemDrop, TQEventHandler::Bind<&BagPanel::onBagItemDrop>(this),
                      this);
    }
}

void BagPanel::OnDestroy() {
    // The handlers are bound to this panel and must not stay on the bus after it is gone.
    if (TQEventManager* bus = TQEventManager::SP()) bus->RemoveAllEvent(this);
}

// Returns a new list of plain pointers, so callers may change m_Slots while walking it. A slot
// already marked for destruction can still resolve, and is left out.
std::vector<BagItem*> BagPanel::Slots() const {
    std::vector<BagItem*> out;
    for (const auto& ref : m_Slots)
        if (BagItem* slot = ref.Get();
            slot && !slot->IsDestroying() && !slot->gameObject()->IsDestroying())
            out.push_back(slot);
    return out;
}

std::int32_t BagPanel::Count(std::int32_t id) const {
    std::int32_t n = 0;
    for (BagItem* slot : Slots())
        if (slot->ID() == id) n += slot->PileNum();
    return n;
}

bool BagPanel::AddItem(std::int32_t id) {
    std::shared_ptr<const BagItemVo> vo = BagItemVoCfgMgr::SP()->GetConfig(id);
    if (!vo) {
        Log::Error(Cat("BagPanel: item ", id, " is not in ", ItemTablePath,
                       ".json; nothing is put in the bag"));
        return false;
    }
    // With NumPile 3 and piles of 3 and 2, the first slot is full and the second becomes 3; the
    // next item of that ID starts a new slot. Joining a pile leaves the row's layout alone.
    if (vo->IsPile)
        for (BagItem* slot : Slots())
            if (slot->ID() == id && (vo->NumPile <= 0 || slot->PileNum() < vo->NumPile)) {
                slot->SetPileNum(slot->PileNum() + 1);
                return true;
            }
    RectTransform* content = m_Content.Get();
    if (!content) {
        Log::Error(Cat("BagPanel on '", gameObject()->PathFrom(), "': no m_Content"));
        return false;
    }
    std::shared_ptr<Prefab> prefab = Prefab::LoadResource(SlotPrefabPath);
    GameObject* go = prefab ? prefab->Instantiate(content->gameObject()) : nullptr;
    BagItem* slot = go ? go->GetComponent<BagItem>() : nullptr;
    if (!slot) {
        Log::Error(Cat("BagPanel: ", SlotPrefabPath, ".prefab.json is missing or has no BagItem"));
        // An instance without a BagItem is already under the content and would stay there as a
        // stray child.
        if (go) GameObject::Destroy(go);
        return false;
    }
    go->SetName(Cat("Item", id));
    slot->Init(vo);
    // Must come before layout(), which places just the slots listed in m_Slots.
    m_Slots.emplace_back(slot);
    layout();
    return true;
}

// Goes from the last slot to the first, so a single removal shortens the newest pile. The walk
// uses a copy of the row because takeOne erases from m_Slots.
void BagPanel::DeleteItem(std::int32_t id, bool all) {
    std::vector<BagItem*> slots = Slots();
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        if ((*it)->ID() != id) continue;
        if (!all) {
            takeOne(*it);
            return;
        }
        (*it)->SetPileNum(0);
        // takeOne asks for -1, which SetPileNum holds at 0, so the slot goes however large its
        // pile was.
        takeOne(*it);
    }
}

// A pile of 2 becomes 1 and the slot stays; a pile of 1 becomes 0 and the slot is destroyed.
void BagPanel::takeOne(BagItem* slot) {
    slot->SetPileNum(slot->PileNum() - 1);
    if (slot->PileNum() > 0) return;
    slot->Destroy();
    // Also clears out refs that no longer resolve, this slot's own included if it is already gone.
    m_Slots.erase(
        std::remove_if(m_Slots.begin(), m_Slots.end(),
                       [slot](const ObjectRef<BagItem>& r) { return !r.Get() || r.Get() == slot; }),
        m_Slots.end());
    layout();
}

// Places slot centres and fits the content's width to the row. With a padding of 16 and a step of
// 120, two slots stand at 76 and 196 and x ends at 316, so the width is 316 - 60 + 16 = 272, that
// is 16 + 2 * 120 + 16. An empty row is 32 wide.
void BagPanel::layout() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    float x = m_Padding + m_SlotStep / 2;
    for (BagItem* slot : Slots()) {
        auto* rt = dynamic_cast<RectTransform*>(slot->transform());
        if (rt) rt->SetAnchoredPosition({x, 0});
        x += m_SlotStep;
    }
    const Vector2 size = content->sizeDelta();
    content->SetSizeDelta({x - m_SlotStep / 2 + m_Padding, size.y});
}

void BagPanel::onPickUpItem(std::string_view tag, Args args) {
    std::int32_t id = 0;
    // The sound plays only when the item really went in.
    if (intArg(tag, args, 0, id) && AddItem(id)) EXFeedbackSounds::PickUp();
}

void BagPanel::onDeleteItem(std::string_view tag, Args args) {
    std::int32_t id = 0;
    if (intArg(tag, args, 0, id)) DeleteItem(id, boolArg(args, 1));
}

void BagPanel::onBagDragItem(std::string_view, Args args) {
    // Cleared first, so an event without a slot does not leave the slot of an earlier drag behind.
    m_Dragged.Reset();
    if (!args.empty() && args[0].GetKind() == Variant::Kind::Object)
        m_Dragged = dynamic_cast<BagItem*>(args[0].AsObject());
    if (m_Dragged) EXFeedbackSounds::PickUp();
}

// The note is cleared before anything is taken, so one drag costs one item at the most. The sound
// plays whether or not the item was used up.
void BagPanel::onBagItemDrop(std::string_view, Args args) {
    BagItem* slot = m_Dragged.Get();
    m_Dragged.Reset();
    EXFeedbackSounds::Drop();
    // The slot may have been deleted during the drag; then nothing is taken.
    if (slot && !slot->IsDestroying() && boolArg(args, 0)) takeOne(slot);
}

void EXItemAtlases::Awake() {
    EXAtlasManager* atlases = EXAtlasManager::SP();
    for (const std::string& path : m_Atlases) {
        if (atlases->Atlases().count(EXAtlasManager::AtlasName(path))) continue;
        atlases->LoadAtlas(path);
        // Looking the atlas up again is how a failed load is noticed here. The loop then goes on
        // with the next path.
        if (!atlases->Atlases().count(EXAtlasManager::AtlasName(path)))
            Log::Error(
                Cat("EXItemAtlases on '", gameObject()->PathFrom(), "': no atlas \"", path, "\""));
    }
}

}  // namespace Game

TOLQ_COMPONENT(Game::EXItemAtlases, "EXItemAtlases") {
    t.Field("m_Atlases", &Game::EXItemAtlases::m_Atlases);
}
// m_Slots is not a registered field: the bag knows the slots AddItem made, not children placed
// under the content in the prefab.
TOLQ_COMPONENT(Game::BagPanel, "BagPanel") {
    t.Field("m_Content", &Game::BagPanel::m_Content);
    t.Field("m_SlotStep", &Game::BagPanel::m_SlotStep);
    t.Field("m_Padding", &Game::BagPanel::m_Padding);
}
