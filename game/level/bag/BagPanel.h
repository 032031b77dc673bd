#pragma once
// The HUD's bag: a row of slots, left to right, one BagItem each. "PickUpItem" adds an item,
// "DeleteItem" takes items away, and a drop that uses the dragged item up takes one from its
// slot. Piles: an item whose record has IsPile joins a slot of the same item until that slot
// holds NumPile (no limit when NumPile is 0 or less), then starts a new slot; other items take a
// slot each. A slot whose pile reaches 0 goes. Item records come from BagItemVoCfgMgr, loaded
// from ItemTablePath when the first bag starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Variant.h"

namespace Tolq::Engine {
class RectTransform;
}

namespace Game {

class BagItem;

class BagPanel : public Tolq::Engine::Component {
public:
    static inline const std::string SlotPrefabPath = "Prefab/BagSlot";
    static inline const std::string ItemTablePath = "Configs/BagItemCfg";

    // Set in the prefab: the row's content (children are the slots) and the slot spacing.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_Content;
    float m_SlotStep = 120;
    float m_Padding = 16;

    void Awake() override;
    void OnDestroy() override;

    // Live slots in row order.
    std::vector<BagItem*> Slots() const;
    // Items of that id over every slot.
    std::int32_t Count(std::int32_t id) const;

    // False when the item table has no such item (logged; nothing goes in).
    bool AddItem(std::int32_t id);
    // One item of the id (from its last slot), or every one.
    void DeleteItem(std::int32_t id, bool all);

private:
    void onPickUpItem(std::string_view tag, Tolq::Args args);
    void onDeleteItem(std::string_view tag, Tolq::Args args);
    void onBagDragItem(std::string_view tag, Tolq::Args args);
    void onBagItemDrop(std::string_view tag, Tolq::Args args);
    void takeOne(BagItem* slot);
    void layout();

    std::vector<Tolq::Engine::ObjectRef<BagItem>> m_Slots;
    Tolq::Engine::ObjectRef<BagItem> m_Dragged;
};

}  // namespace Game

namespace Game {

// In a level scene: loads the sprite atlases that hold its items' pictures (m_Atlases, resource
// paths), once each for the run, before the bag or a dragged picture needs them.
class EXItemAtlases : public Tolq::Engine::Component {
public:
    std::vector<std::string> m_Atlases;
    void Awake() override;
};

}  // namespace Game
