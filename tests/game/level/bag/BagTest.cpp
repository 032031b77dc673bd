// The bag: slots and their piles, the dragged picture, drop targets, the picture's reaction to
// the objects it passes over, and the HUD's row of slots driven by the item events.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../LevelTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/audio/TQBaseAudio.h"
#include "framework/data/TQTable.h"
#include "game/data/ConfigManagers.h"
#include "game/level/EXAtlasManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXHelpUtils.h"
#include "game/level/bag/BagItem.h"
#include "game/level/bag/BagPanel.h"
#include "game/level/bag/EXItemDragTrigger.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;

namespace {

// 1 piles up to two, 2 takes a slot each, 3 piles without a limit; 4 drags its own picture, 5
// names a picture that is not there, 6 one that is no dragged picture.
const char* kItems = R"([
  {"ID": 1, "IconUrl": "star", "UseTarget": ["Lock"], "IsPile": true, "NumPile": 2},
  {"ID": 2, "IconUrl": "icon_bulb", "UseTarget": ["Lamp", "Lock"]},
  {"ID": 3, "IconUrl": "icon_bolt", "IsPile": true, "NumPile": 0},
  {"ID": 4, "IconUrl": "icon_book", "CustomPrefab": "Prefab/DragGlow", "Triggers": ["Shelf", "Desk"]},
  {"ID": 5, "IconUrl": "star", "CustomPrefab": "Prefab/NoSuchPicture"},
  {"ID": 6, "IconUrl": "star", "CustomPrefab": "Prefab/BagSlot"}
])";

// Builds the parts of the bag by hand over a small item table. A slot's StartDrag makes a picture
// under the shared layer and hands out a DragDataInfo; a target judges that info and its handlers
// write IsDelete into the payload; the picture's OnDrop then announces the verdict on the bus and
// removes the picture. Recorded events pile up in published, so tests clear it before the step
// they want to look at.
class BagTest : public TolqTest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        BagItemVoCfgMgr* items = BagItemVoCfgMgr::SP();
        // The config and atlas managers outlive a single test, so each is filled by the first test
        // that finds it empty and reused afterwards.
        if (items->ItemTable().empty()) items->Init(TQTextAsset{"Configs/BagItemTest", kItems});
        if (!EXAtlasManager::SP()->Atlases().count("ui"))
            EXAtlasManager::SP()->LoadAtlas("Img/UI/ui");
        layer = GameObject::CreateWith<RectTransform>("GameUI");
        EXHelpUtils::ItemDragLayer = static_cast<RectTransform*>(layer->transform());
        Record(EXEvent::BagDragItem);
        Record(EXEvent::BagItemDrop);
    }
    void TearDown() override {
        // The layer reference is static and would otherwise outlast the fixture that made the
        // object.
        EXHelpUtils::ItemDragLayer.Reset();
        LevelTest::TearDown();
    }
    static std::shared_ptr<const BagItemVo> Vo(int id) {
        return BagItemVoCfgMgr::SP()->GetConfig(id);
    }
    // A slot as the slot prefab makes it: picture and count text.
    BagItem* Slot(int id) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Slot");
        auto* slot = go->AddComponent<BagItem>();
        // The picture and the count text are assigned before Init, which puts the item's sprite on
        // the picture.
        slot->m_Image = GameObject::CreateWith<RectTransform>("Icon", go)->AddComponent<Image>();
        slot->m_NumTxt = GameObject::CreateWith<RectTransform>("Num", go)->AddComponent<Text>();
        slot->Init(Vo(id));
        return slot;
    }
    // A scene object that takes items.
    EXItemDropComponent* Target(const std::string& name) {
        return GameObject::Create(name)->AddComponent<EXItemDropComponent>();
    }

    GameObject* layer = nullptr;
};

TEST_F(BagTest, PileCountShowsOnlyForTwoOrMore) {
    BagItem* slot = Slot(1);
    EXPECT_EQ(slot->PileNum(), 1);
    EXPECT_EQ(slot->m_Image.Get()->sprite(), EXAtlasManager::SP()->GetSprite("star"));
    struct Case {
        int set, stored;
        bool shown;
        const char* text;
    };
    // -3 is stored as 0, and a pile of one hides its number. The values go up to 12 and back to 0,
    // so hiding is also checked after a number has been shown. A hidden text may hold anything, so
    // it is not compared.
    for (const Case& c : {Case{-3, 0, false, ""}, Case{1, 1, false, ""}, Case{2, 2, true, "2"},
                          Case{12, 12, true, "12"}, Case{0, 0, false, ""}}) {
        slot->SetPileNum(c.set);
        EXPECT_EQ(slot->PileNum(), c.stored) << c.set;
        EXPECT_EQ(slot->m_NumTxt.Get()->gameObject()->activeSelf(), c.shown) << c.set;
        if (c.shown) {
            EXPECT_EQ(slot->m_NumTxt.Get()->text(), c.text);
        }
    }
}

TEST_F(BagTest, DragMakesThePictureUnderTheLayerAndAnnouncesTheSlot) {
    struct Case {
        int id;
        const char* picture;
    };
    // Item 1 has no CustomPrefab and gets the standard "DragItem"; item 4 names "Prefab/DragGlow"
    // and gets that one. Both then show the item's own icon at its preferred size.
    for (const Case& c : {Case{1, "DragItem"}, Case{4, "DragGlow"}}) {
        published.clear();
        BagItem* slot = Slot(c.id);
        std::shared_ptr<DragDataInfo> info = slot->StartDrag();
        ASSERT_TRUE(info) << c.id;
        auto* entry = dynamic_cast<EXItemDragEntry*>(info->DragEntry.Get());
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->gameObject()->name(), c.picture);
        EXPECT_EQ(entry->gameObject()->parent(), layer);
        auto* image = entry->gameObject()->GetComponent<Image>();
        EXPECT_EQ(image->sprite(), EXAtlasManager::SP()->GetSprite(Vo(c.id)->IconUrl));
        EXPECT_EQ(static_cast<RectTransform*>(entry->transform())->sizeDelta(),
                  Vector2(image->preferredWidth(), image->preferredHeight()));
        auto payload = EXItemDragDataObject::Of(*info);
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->Vo, Vo(c.id));
        EXPECT_FALSE(payload->IsDelete);
        EXPECT_EQ(Published(), "BagDragItem[object]");
        // The trigger component comes with the glow picture alone. StartDrag must hand it the
        // item, because the item's Triggers list decides which objects it reacts to.
        auto* trigger = entry->gameObject()->GetComponent<EXItemDragTriggerBase>();
        EXPECT_EQ(trigger != nullptr, c.id == 4);
        if (trigger) {
            EXPECT_EQ(trigger->ItemVo(), Vo(c.id));
        }
    }
}

TEST_F(BagTest, NoDragWithoutALayerOrAPicture) {
    EXHelpUtils::ItemDragLayer.Reset();
    EXPECT_FALSE(Slot(1)->StartDrag());
    EXPECT_TRUE(Logged("no drag layer"));
    EXPECT_EQ(Published(), "");
}

// An item whose dragged picture is missing or is no dragged picture is a content mistake: one
// line names the item and the prefab, and nothing is dragged or left behind.
TEST_F(BagTest, NoDragWhenTheItemsPictureIsMissingOrNoDraggedPicture) {
    const struct Case {
        int id;
        const char* says;
    } cases[] = {
        {5, "BagItem 5: no dragged picture \"Prefab/NoSuchPicture\""},
        {6,
         "Prefab/BagSlot.prefab.json: the root object has no EXItemDragEntry; item 6 is not "
         "dragged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        logs_.clear();
        EXPECT_FALSE(Slot(c.id)->StartDrag());
        // A frame passes before the children are counted, so that a picture destroyed during the
        // refusal would be gone from the layer by then.
        Frames(1);
        EXPECT_EQ(logs_.size(), 1u) << ::testing::PrintToString(logs_);
        EXPECT_TRUE(Logged(c.says)) << ::testing::PrintToString(logs_);
        EXPECT_EQ(Published(), "");
        EXPECT_EQ(layer->transform()->childCount(), 0u);
    }
}

TEST_F(BagTest, TargetsTakeOnlyItemsThatNameThem) {
    EXItemDropComponent* lock = Target("Lock");
    EXItemDropComponent* lamp = Target("Lamp");
    auto drag = [&](int id) { return Slot(id)->StartDrag(); };
    EXPECT_TRUE(lock->DropJudge(drag(1)));
    EXPECT_TRUE(lock->DropJudge(drag(2)));
    EXPECT_FALSE(lamp->DropJudge(drag(1)));
    EXPECT_FALSE(lamp->DropJudge(drag(3)));
    auto other = std::make_shared<DragDataInfo>();
    // A payload that is plain text and no EXItemDragDataObject has to be refused, not read as an
    // item.
    other->Data = Variant(std::string("star"));
    EXPECT_FALSE(lock->DropJudge(other));

    // Every handler hears the drop; the picture reports the payload's verdict and goes.
    int heard = 0;
    struct Counter {
        int* n;
        // Plays the part of a drop action: setting IsDelete is how a handler says that the item is
        // used up. The handler is bound to the local counter by address, so counter has to outlive
        // the drop below.
        void On(const std::shared_ptr<DragDataInfo>& i) {
            ++*n;
            EXItemDragDataObject::Of(*i)->IsDelete = true;
        }
    } counter{&heard};
    lock->OnDropHandle.Add(DropHandle::Bind<&Counter::On>(&counter));
    std::shared_ptr<DragDataInfo> info = drag(1);
    published.clear();
    // The order matters: the target's handlers set IsDelete first, and the picture's OnDrop then
    // publishes what it finds in the payload. The other way round the event would say false.
    lock->OnDrop(info);
    info->DragEntry.Get()->OnDrop(true, info);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Published(), "BagItemDrop[true]");
    EXPECT_TRUE(info->DragEntry.Get() == nullptr || info->DragEntry.Get()->IsDestroying());

    // Refused or cancelled: the picture still goes; only a drop announces itself.
    std::shared_ptr<DragDataInfo> refused = drag(3);
    std::shared_ptr<DragDataInfo> cancelled = drag(3);
    published.clear();
    refused->DragEntry.Get()->OnDrop(false, refused);
    cancelled->DragEntry.Get()->ForceDestroy();
    EXPECT_EQ(Published(), "BagItemDrop[false]");
    Frames(1);
    EXPECT_EQ(refused->DragEntry.Get(), nullptr);
    EXPECT_EQ(cancelled->DragEntry.Get(), nullptr);
}

TEST_F(BagTest, ThePictureReactsToTheFirstMatchingObjectAndTheLastOneLeft) {
    GameObject* picture = GameObject::Create("Picture");
    auto* animator = picture->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(
        nlohmann::json::parse(R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Lift"},
                                                         {"name": "Drop"}]}]})"),
        "test"));
    auto* trigger = picture->AddComponent<EXItemDragTriggerAnimate>();
    trigger->EnterAnimateName = "Lift";
    trigger->ExitAnimateName = "Drop";
    trigger->SetBagItemVo(Vo(4));
    auto* shelf = GameObject::Create("Shelf")->AddComponent<BoxCollider2D>();
    auto* desk = GameObject::Create("Desk")->AddComponent<BoxCollider2D>();
    auto* wall = GameObject::Create("Wall")->AddComponent<BoxCollider2D>();
    auto state = [&] { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); };

    // Count holds how many matching objects the picture is over, and the wall is not among item
    // 4's Triggers. Shelf in makes it 1 and plays "Lift", desk in makes it 2, shelf out brings it
    // back to 1, and desk out makes it 0 and plays "Drop".
    trigger->OnTriggerEnter2D(wall);
    EXPECT_EQ(state(), "Idle");
    trigger->OnTriggerEnter2D(shelf);
    EXPECT_EQ(state(), "Lift");
    // Set back to "Idle" by hand, so that a second start of "Lift" would be seen.
    animator->Play("Idle");
    trigger->OnTriggerEnter2D(desk);  // a second one: no new start
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(trigger->Count(), 2);
    trigger->OnTriggerExit2D(shelf);
    // If the wall's exit were counted, the count would fall from 1 to 0 here and "Drop" would
    // start while the picture is still over the desk.
    trigger->OnTriggerExit2D(wall);
    EXPECT_EQ(state(), "Idle");
    trigger->OnTriggerExit2D(desk);
    EXPECT_EQ(state(), "Drop");
    EXPECT_EQ(trigger->Count(), 0);
}

// Adds a BagPanel under the layer and drives it through bus events and drags. The panel turns
// PickUpItem and DeleteItem into changes of its slots, while a drag followed by BagItemDrop takes
// the item from the very slot that was dragged. Tests compare the whole row as text, so a change
// in a wrong slot shows as well.
class BagRowTest : public BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        GameObject* row = GameObject::CreateWith<RectTransform>("Bag", layer);
        GameObject* content = GameObject::CreateWith<RectTransform>("Content", row);
        bag = row->AddComponent<BagPanel>();
        bag->m_Content = static_cast<RectTransform*>(content->transform());
        bag->Awake();
    }
    void Send(const char* tag, std::initializer_list<Variant> args) { bus.ExecuteEvent(tag, args); }
    // The row as "id x pile", left to right.
    std::string Row() const {
        std::string s;
        for (BagItem* slot : bag->Slots())
            s += (s.empty() ? "" : " ") + std::to_string(slot->ID()) + "x" +
                 std::to_string(slot->PileNum());
        return s;
    }
    BagPanel* bag = nullptr;
};

TEST_F(BagRowTest, PickUpsAndDeletionsFollowThePilePolicy) {
    struct Step {
        const char* tag;
        int id;
        bool all;
        const char* row;
    };
    // The steps build on one another. Item 1 has NumPile 2, so its third pick-up opens a second
    // slot; item 2 does not pile and takes a slot per pick-up; item 3 has NumPile 0, which means
    // no limit, so it stays in one slot. With "all" set, both slots of item 2 go at once. Deleting
    // an item the bag does not hold, or picking up an unknown one, leaves the row alone.
    const Step steps[] = {
        {EXEvent::PickUpItem, 1, false, "1x1"},
        {EXEvent::PickUpItem, 1, false, "1x2"},
        {EXEvent::PickUpItem, 1, false, "1x2 1x1"},  // the pile is full: a new slot
        {EXEvent::PickUpItem, 2, false, "1x2 1x1 2x1"},
        {EXEvent::PickUpItem, 2, false, "1x2 1x1 2x1 2x1"},
        {EXEvent::PickUpItem, 3, false, "1x2 1x1 2x1 2x1 3x1"},
        {EXEvent::PickUpItem, 3, false, "1x2 1x1 2x1 2x1 3x2"},
        {EXEvent::PickUpItem, 3, false, "1x2 1x1 2x1 2x1 3x3"},
        {EXEvent::DeleteItem, 1, false, "1x2 2x1 2x1 3x3"},  // from the last slot of the item
        {EXEvent::DeleteItem, 1, false, "1x1 2x1 2x1 3x3"},
        {EXEvent::DeleteItem, 2, true, "1x1 3x3"},
        {EXEvent::DeleteItem, 3, false, "1x1 3x2"},
        {EXEvent::DeleteItem, 3, true, "1x1"},
        {EXEvent::DeleteItem, 2, false, "1x1"},
        {EXEvent::PickUpItem, 99, false, "1x1"},
    };
    for (const Step& s : steps) {
        // Compares addresses, not text, which works because the table takes its tags from the same
        // constants. DeleteItem carries a second value, the "all" flag.
        if (s.tag == EXEvent::PickUpItem)
            Send(s.tag, {Variant(s.id)});
        else
            Send(s.tag, {Variant(s.id), Variant(s.all)});
        Frames(1);
        EXPECT_EQ(Row(), s.row) << s.tag << " " << s.id;
    }
    EXPECT_TRUE(Logged("item 99 is not in Configs/BagItemCfg.json"));
    // Slots are laid out left to right, one step apart.
    Send(EXEvent::PickUpItem, {Variant(2)});
    const auto slots = bag->Slots();
    ASSERT_EQ(slots.size(), 2u);
    const float x0 = static_cast<RectTransform*>(slots[0]->transform())->anchoredPosition().x;
    const float x1 = static_cast<RectTransform*>(slots[1]->transform())->anchoredPosition().x;
    EXPECT_FLOAT_EQ(x1 - x0, bag->m_SlotStep);
    EXPECT_EQ(slots[1]->gameObject()->name(), "Item2");
}

TEST_F(BagRowTest, AUsedUpDropTakesOneFromTheDraggedSlot) {
    Send(EXEvent::PickUpItem, {Variant(3)});
    Send(EXEvent::PickUpItem, {Variant(3)});
    Send(EXEvent::PickUpItem, {Variant(2)});
    struct Case {
        int slot;
        bool used;
        const char* row;
    };
    for (const Case& c : {Case{0, false, "3x2 2x1"}, Case{0, true, "3x1 2x1"}, Case{1, true, "3x1"},
                          Case{0, true, ""}}) {
        // The index refers to the row as the previous case left it. From "3x2 2x1" an unused drop
        // changes nothing, a used one takes one from slot 0, the next empties slot 1 so that it
        // goes, and the last leaves no slot.
        std::shared_ptr<DragDataInfo> info = bag->Slots()[c.slot]->StartDrag();
        ASSERT_TRUE(info);
        EXItemDragDataObject::Of(*info)->IsDelete = c.used;
        info->DragEntry.Get()->OnDrop(c.used, info);
        Frames(1);
        EXPECT_EQ(Row(), c.row);
    }
    // A drop without a drag from this bag changes nothing.
    Send(EXEvent::PickUpItem, {Variant(2)});
    // The last drag is over, so this event has no dragged slot to take from and item 2 keeps its
    // pile of 1.
    Send(EXEvent::BagItemDrop, {Variant(true)});
    EXPECT_EQ(Row(), "2x1");
}

TEST_F(BagRowTest, ItemsSoundWhenTheyGoInAreLiftedAndAreLetGo) {
    GameObject* host = GameObject::Create("TQDirectorGo");
    AudioMixer::Install(std::make_unique<NullMixer>());
    TQAudioManager audio(host);
    // SetSP keeps the address of a local, so the pointer is cleared at the end of the test before
    // the manager is destroyed.
    TQAudioManager::SetSP(&audio);
    // Sounds started so far, oldest first.
    auto heard = [&] {
        std::vector<std::string> names;
        // The list runs from the newest sound to the oldest; inserting at the front turns it
        // round.
        for (TQBaseAudio* s = audio.Lists(); s; s = s->Next)
            names.insert(names.begin(), s->Player()->clip()->name());
        return names;
    };
    using Names = std::vector<std::string>;
    // Going into the bag and being lifted play the same "pickup" clip, and letting go plays
    // "drop". The unknown item 99 adds no sound, so the sound depends on an item really going in
    // and not on the event alone.
    Send(EXEvent::PickUpItem, {Variant(2)});
    EXPECT_EQ(heard(), Names{"pickup"});
    Send(EXEvent::PickUpItem, {Variant(99)});  // no such item: nothing went in
    EXPECT_EQ(heard(), Names{"pickup"});
    std::shared_ptr<DragDataInfo> info = bag->Slots()[0]->StartDrag();
    ASSERT_TRUE(info);
    EXPECT_EQ(heard(), (Names{"pickup", "pickup"}));
    info->DragEntry.Get()->OnDrop(false, info);
    EXPECT_EQ(heard(), (Names{"pickup", "pickup", "drop"}));
    TQAudioManager::SetSP(nullptr);
    AudioMixer::Install(nullptr);
}

}  // namespace
