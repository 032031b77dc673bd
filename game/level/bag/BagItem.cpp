/*
 * Carries an item from its bag slot to an object in the scene. StartDrag on the slot makes the
 * picture and a payload and joins them in a DragDataInfo. The drop component compares the item's
 * UseTarget with its own object's name and hands an accepted drag to its subscribers, which may
 * set IsDelete on the payload. The picture's OnDrop then publishes that flag and destroys the
 * picture. Dragging alone leaves the slot's pile as it is; the bag lowers it when it hears of the
 * drop.
 */
#include "game/level/bag/BagItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "game/level/EXAtlasManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/bag/EXItemDragTrigger.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

std::shared_ptr<EXItemDragDataObject> EXItemDragDataObject::Of(const DragDataInfo& info) {
    // AsRecord throws for a record of another type, so both kinds of foreign data end as nullptr
    // and callers have one thing to test.
    if (info.Data.GetKind() != Variant::Kind::Record) return nullptr;
    try {
        return info.Data.AsRecord<EXItemDragDataObject>();
    } catch (const VariantError&) {
        return nullptr;  // another source's payload
    }
}

// A null record clears the picture and makes ID() return 0.
void BagItem::Init(std::shared_ptr<const BagItemVo> vo) {
    m_Vo = std::move(vo);
    if (Image* image = m_Image.Get())
        image->SetSprite(m_Vo ? EXAtlasManager::SP()->GetSprite(m_Vo->IconUrl) : nullptr);
    SetPileNum(1);
}

void BagItem::SetPileNum(std::int32_t value) {
    // Stored before the label is looked at, so a slot without m_NumTxt still counts. 3 shows "3",
    // 1 hides the label, and -2 is stored as 0 with the label hidden.
    m_PileNum = std::max(value, 0);
    Text* num = m_NumTxt.Get();
    if (!num) return;
    num->gameObject()->SetActive(value > 1);
    if (value > 1) num->SetText(Cat(m_PileNum));
}

// Each failure returns before "BagDragItem" is published, so the bag does not note a slot for a
// drag that never began.
std::shared_ptr<DragDataInfo> BagItem::StartDrag() {
    if (!m_Vo) return nullptr;
    const std::string& path = m_Vo->CustomPrefab.empty() ? DragItemPrefabPath : m_Vo->CustomPrefab;
    RectTransform* layer = EXHelpUtils::ItemDragLayer.Get();
    if (!layer) {
        Log::Error(Cat("BagItem ", m_Vo->ID, ": no drag layer (the HUD is not shown); no drag"));
        return nullptr;
    }
    std::shared_ptr<Prefab> prefab = Prefab::LoadResource(path);
    if (!prefab) {
        Log::Error(Cat("BagItem ", m_Vo->ID, ": no dragged picture \"", path, "\" (", path,
                       ".prefab.json under the resources)"));
        return nullptr;
    }
    GameObject* go = nullptr;
    try {
        go = prefab->Instantiate(layer->gameObject());
    } catch (const std::exception& e) {
        Log::Error(Cat("BagItem ", m_Vo->ID, ": ", e.what()));
        return nullptr;
    }
    auto* entry = go->GetComponent<EXItemDragEntry>();
    if (!entry) {
        Log::Error(Cat(path, ".prefab.json: the root object has no EXItemDragEntry; item ",
                       m_Vo->ID, " is not dragged"));
        // The picture already stands under the drag layer, so it has to be removed when the drag
        // is given up.
        GameObject::Destroy(go);
        return nullptr;
    }
    // Made under the layer at once, so the picture is never outside a canvas.
    entry->BeginDrag(Variant(m_Vo));
    // The trigger is optional; a picture without one is dragged just the same.
    if (auto* trigger = go->GetComponent<EXItemDragTriggerBase>()) trigger->SetBagItemVo(m_Vo);
    auto payload = std::make_shared<EXItemDragDataObject>();
    payload->Vo = m_Vo;
    auto info = std::make_shared<DragDataInfo>();
    info->DragEntry = entry;
    info->Data = Variant(payload);
    // BagPanel keeps this slot as the one to take from when "BagItemDrop" comes.
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(EXEvent::BagDragItem, {Variant(static_cast<Object*>(this))});
    return info;
}

// Removes only the object; BagPanel::takeOne drops its own ref to the slot.
void BagItem::Destroy() {
    GameObject::Destroy(gameObject());
}

// When the data is no item record, the picture stays as its prefab has it. A CustomPrefab picture
// with an Image on its root also gets the sprite of IconUrl.
void EXItemDragEntry::BeginDrag(const Variant& data) {
    Image* image = gameObject()->GetComponent<Image>();
    if (!image) {
        Log::Error(Cat("EXItemDragEntry on '", gameObject()->name(), "': no Image on the object"));
        return;
    }
    std::shared_ptr<BagItemVo> vo;
    if (data.GetKind() == Variant::Kind::Record) {
        try {
            vo = data.AsRecord<BagItemVo>();
        } catch (const VariantError&) {
        }
    }
    if (!vo) return;
    image->SetSprite(EXAtlasManager::SP()->GetSprite(vo->IconUrl));
    // Without a sprite the prefab's size is kept.
    if (image->sprite()) image->SetNativeSize();
}

// isDrop is not consulted: IsDelete starts as false, so a drag that no target took reports false
// and costs no item.
void EXItemDragEntry::OnDrop(bool, const std::shared_ptr<DragDataInfo>& info) {
    const std::shared_ptr<EXItemDragDataObject> payload =
        info ? EXItemDragDataObject::Of(*info) : nullptr;
    const bool isDelete = payload && payload->IsDelete;
    if (auto* bus = TQEventManager::SP())
        bus->ExecuteEvent(EXEvent::BagItemDrop, {Variant(isDelete)});
    GameObject::Destroy(gameObject());
}

// Publishes no "BagItemDrop", so nothing is taken from the slot; the bag's note of it is replaced
// by the next drag.
void EXItemDragEntry::ForceDestroy() {
    GameObject::Destroy(gameObject());
}

bool EXItemDropComponent::DropJudge(const std::shared_ptr<DragDataInfo>& info) {
    const std::shared_ptr<EXItemDragDataObject> payload =
        info ? EXItemDragDataObject::Of(*info) : nullptr;
    if (!payload || !payload->Vo) return false;
    const auto& targets = payload->Vo->UseTarget;
    // The whole name must match: a UseTarget of "Door" accepts the object "Door" but not "Door1",
    // so renaming a scene object changes what it takes. An empty UseTarget fits no object.
    return std::find(targets.begin(), targets.end(), gameObject()->name()) != targets.end();
}

// With no subscriber IsDelete keeps its value, and the item stays in the bag.
void EXItemDropComponent::OnDrop(const std::shared_ptr<DragDataInfo>& info) {
    OnDropHandle.Invoke(info);
}

}  // namespace Game

TOLQ_COMPONENT(Game::BagItem, "BagItem") {
    t.Field("m_Image", &Game::BagItem::m_Image);
    t.Field("m_NumTxt", &Game::BagItem::m_NumTxt);
}
TOLQ_COMPONENT(Game::EXItemDragEntry, "EXItemDragEntry") {
    t.Base<Tolq::UIDragEntry>();
}
TOLQ_COMPONENT(Game::EXItemDropComponent, "EXItemDropComponent") {
    t.Base<Tolq::DropComponent>();
    t.Field("RaycasetValid", &Game::EXItemDropComponent::RaycasetValid);
}
