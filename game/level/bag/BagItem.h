#pragma once
// The bag's drag pieces: a slot of the bag (a drag source), the picture dragged out of it, the
// payload a drop target and its state-machine action read, and the scene-side drop target.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "framework/input/DragComponents.h"
#include "framework/input/DragDataInfo.h"
#include "framework/input/ITQRaycastFilter.h"
#include "game/data/ConfigRecords.h"

namespace Tolq::Engine {
class Image;
class Text;
}  // namespace Tolq::Engine

namespace Game {

// What a dragged item carries; the drop's action decides IsDelete (the item is used up).
struct EXItemDragDataObject {
    std::shared_ptr<const BagItemVo> Vo;
    bool IsDelete = false;

    // The payload of a drag, or nullptr when the drag carries something else.
    static std::shared_ptr<EXItemDragDataObject> Of(const Tolq::DragDataInfo& info);
};

// One slot of the bag. The slot's ScrollRectDragComponent asks it for a drag.
class BagItem : public Tolq::Engine::Component, public Tolq::IDrag {
public:
    // The dragged picture for items without a CustomPrefab.
    static inline const std::string DragItemPrefabPath = "DragItem";

    // Set in the slot's prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::Image> m_Image;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> m_NumTxt;

    // The item's picture on the slot, one item in the pile.
    void Init(std::shared_ptr<const BagItemVo> vo);

    std::int32_t ID() const { return m_Vo ? m_Vo->ID : 0; }
    const std::shared_ptr<const BagItemVo>& Vo() const { return m_Vo; }
    std::int32_t PileNum() const { return m_PileNum; }
    // Never below 0; the count shows only for piles of two or more.
    void SetPileNum(std::int32_t value);
    // Free for the bag; nothing else reads it.
    std::int32_t State() const { return m_State; }
    void SetState(std::int32_t value) { m_State = value; }

    // Makes the picture under the drag layer and the payload; nullptr (logged) when the
    // picture's resource is missing or wrong, or there is no drag layer.
    std::shared_ptr<Tolq::DragDataInfo> StartDrag() override;
    void Destroy();

private:
    std::shared_ptr<const BagItemVo> m_Vo;
    std::int32_t m_PileNum = 0;
    std::int32_t m_State = 0;
};

// The dragged picture: follows the finger inside the drag layer; needs an Image on its object.
class EXItemDragEntry : public Tolq::UIDragEntry {
public:
    // data: the item record. Shows its picture at the picture's own size.
    void BeginDrag(const Tolq::Variant& data) override;
    // Taken or not: publishes "BagItemDrop" [IsDelete] and goes.
    void OnDrop(bool isDrop, const std::shared_ptr<Tolq::DragDataInfo>& info) override;
    void ForceDestroy() override;
};

using DropHandle = Tolq::Delegate<void(const std::shared_ptr<Tolq::DragDataInfo>&)>;

// A scene object that takes the items whose UseTarget names it, while RaycasetValid is set.
class EXItemDropComponent : public Tolq::DropComponent, public Tolq::ITQRaycastFilter {
public:
    bool RaycasetValid = true;
    Tolq::Multicast<void(const std::shared_ptr<Tolq::DragDataInfo>&)> OnDropHandle;

    bool DropJudge(const std::shared_ptr<Tolq::DragDataInfo>& info) override;
    void OnDrop(const std::shared_ptr<Tolq::DragDataInfo>& info) override;
    bool IsRaycastValid() override { return RaycasetValid; }
};

}  // namespace Game
