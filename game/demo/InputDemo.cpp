/*
 * Runs the input demo: the board subscribes to its parts in Start, each handler changes a counter
 * or flag, and refresh rebuilds the status line from them. A drag starts in DemoBagItem, which
 * asks the board above it for a picture and a DragDataInfo carrying the item's name.
 * DemoDropTarget judges that name and reports what it took through onTook, while the picture
 * reports the end of the drag to the board and destroys itself. DemoNavButton stands apart and
 * turns a click into a panel event, a scene load or both.
 */
#include "game/demo/InputDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/TQEventManager.h"
#include "framework/director/TQDirector.h"
#include "framework/input/TQEventTriggerListener.h"
#include "framework/input/TQPageView.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/buttons/TQButtonToggle.h"
#include "framework/ui/lang/TQLang.h"

namespace Game {

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
const Color kLampLit{1.0f, 0.86f, 0.35f, 1.0f};
const Color kLampDim{0.45f, 0.47f, 0.55f, 1.0f};
}  // namespace

void InputDemoBoard::Start() {
    // Each part is optional: an unset reference is skipped here, so a scene may leave some of them
    // out.
    if (auto* b = m_TapBtn.Get())
        b->onClick.Add(Delegate<void()>::Bind<&InputDemoBoard::onTap>(this));
    if (auto* b = m_HoldBtn.Get())
        b->onLongPress.Add(Delegate<void()>::Bind<&InputDemoBoard::onHold>(this));
    if (auto* t = m_SoundToggle.Get()) {
        // Read before the first click, so that the status line starts with the toggle's real state
        // instead of the default false.
        m_soundOff = t->isDisable();
        t->onClick.Add(Delegate<void(bool)>::Bind<&InputDemoBoard::onSound>(this));
    }
    if (auto* p = m_Pages.Get())
        p->onPageChange.Add(Delegate<void()>::Bind<&InputDemoBoard::onPage>(this));
    if (auto* lamp = m_Lamp.Get()) {
        // Dim matches a tap count of zero; onLamp derives the colour from whether the count is
        // odd.
        lamp->SetColor(kLampDim);
        TQEventTriggerListener::Get(lamp->gameObject())
            ->OnClick.Add(VoidDelegate1::Bind<&InputDemoBoard::onLamp>(this));
    }
    if (auto* target = m_Target.Get())
        target->onTook.Add(
            Delegate<void(const std::string&)>::Bind<&InputDemoBoard::onTargetTook>(this));
    // Fills the status line once before any input, with the counters still at zero.
    refresh();
}

// Mirrors Start: each Remove binds the same method to the same object as its Add, so a
// subscription added there needs its partner here, or the part could call a destroyed board.
void InputDemoBoard::OnDestroy() {
    // The parts may go first when the scene unloads; only live ones hold our handlers.
    if (auto* b = m_TapBtn.Get())
        b->onClick.Remove(Delegate<void()>::Bind<&InputDemoBoard::onTap>(this));
    if (auto* b = m_HoldBtn.Get())
        b->onLongPress.Remove(Delegate<void()>::Bind<&InputDemoBoard::onHold>(this));
    if (auto* t = m_SoundToggle.Get())
        t->onClick.Remove(Delegate<void(bool)>::Bind<&InputDemoBoard::onSound>(this));
    if (auto* p = m_Pages.Get())
        p->onPageChange.Remove(Delegate<void()>::Bind<&InputDemoBoard::onPage>(this));
    if (auto* lamp = m_Lamp.Get())
        if (auto* l = lamp->gameObject()->GetComponent<TQEventTriggerListener>())
            l->OnClick.Remove(VoidDelegate1::Bind<&InputDemoBoard::onLamp>(this));
    if (auto* target = m_Target.Get())
        target->onTook.Remove(
            Delegate<void(const std::string&)>::Bind<&InputDemoBoard::onTargetTook>(this));
}

// Builds the picture under the drag layer and returns the info that carries it. Without a layer
// there is nowhere to put it, so the error is logged and null is returned before anything is
// created.
std::shared_ptr<DragDataInfo> InputDemoBoard::MakeDrag(GameObject* item) {
    RectTransform* layer = m_DragLayer.Get();
    if (!layer) {
        Log::Error(Cat("InputDemoBoard on '", gameObject()->name(), "': no drag layer"));
        return nullptr;
    }
    GameObject* go =
        GameObject::CreateWith<RectTransform>("Drag_" + item->name(), layer->gameObject());
    // The cast holds because the object was created with a RectTransform as its transform.
    static_cast<RectTransform*>(go->transform())->SetSizeDelta({96, 96});
    auto* image = go->AddComponent<Image>();
    // An item without an Image still gets its picture, only with no sprite set.
    if (auto* source = item->GetComponent<Image>()) image->SetSprite(source->sprite());
    // The drop is judged on what lies under the finger, so the picture must not be hit itself.
    image->SetRaycastTarget(false);
    auto* picture = go->AddComponent<DemoDragPicture>();
    // The picture needs this link to report the end of its drag; it is set before the info leaves
    // this method.
    picture->board = this;
    auto info = std::make_shared<DragDataInfo>();
    info->DragEntry = picture;
    // The object's name is the payload: DropJudge compares it with m_Accepts, and onTook passes it
    // back to the board.
    info->Data = Variant(item->name());
    Log::Info(Cat("InputDemo: dragging ", item->name()));
    return info;
}

// Counts only the misses. A taken item is counted in onTargetTook, which leaves the redraw to this
// call, so the line shows the new drop only if the target was told before the picture.
void InputDemoBoard::DragEnded(bool dropped) {
    if (!dropped) {
        ++m_misses;
        Log::Info(Cat("InputDemo: missed ", m_misses));
    }
    refresh();
}

void InputDemoBoard::onTap() {
    ++m_taps;
    Log::Info(Cat("InputDemo: tap ", m_taps));
    refresh();
}

void InputDemoBoard::onHold() {
    ++m_holds;
    Log::Info(Cat("InputDemo: hold ", m_holds));
    refresh();
}

// The argument is the toggle's disabled state: true means the sound is off.
void InputDemoBoard::onSound(bool off) {
    m_soundOff = off;
    Log::Info(Cat("InputDemo: sound ", off ? "off" : "on"));
    refresh();
}

void InputDemoBoard::onPage() {
    // Pages count from zero in the view and from one in the log; 0 is logged when there is no page
    // view.
    Log::Info(Cat("InputDemo: page ", m_Pages.Get() ? m_Pages.Get()->currentPage() + 1 : 0));
    refresh();
}

void InputDemoBoard::onLamp(GameObject*, PointerEventData&) {
    ++m_lampTaps;
    // Odd counts light the lamp and even ones dim it: tap 1 lights it, tap 2 dims it again.
    if (auto* lamp = m_Lamp.Get()) lamp->SetColor(m_lampTaps % 2 ? kLampLit : kLampDim);
    Log::Info(Cat("InputDemo: lamp ", m_lampTaps));
    refresh();
}

void InputDemoBoard::onTargetTook(const std::string& item) {
    ++m_drops;
    m_lastDropped = item;
    Log::Info(Cat("InputDemo: dropped ", item));
}

// Rebuilds the whole line from the current counters, so it can be called at any time and in any
// order; without a status text it does nothing.
void InputDemoBoard::refresh() {
    Text* status = m_Status.Get();
    if (!status) return;
    const TQPageView* pages = m_Pages.Get();
    // The view counts its pages when it first lays out, which may come after this start.
    const RectTransform* content = pages ? pages->content() : nullptr;
    const int count = content ? static_cast<int>(content->childCount()) : 0;
    // With three pages laid out and currentPage() at 1, this gives page 2 of 3; before the content
    // exists it gives 0 of 0.
    const int page = count ? pages->currentPage() + 1 : 0;
    const std::string sound = TQLang::Text(m_soundOff ? "InputDemo.soundOff" : "InputDemo.soundOn");
    // The text entry receives these eight values in this order, so a change here must be matched
    // in the entry for every language.
    status->SetText(
        TQLang::Format("InputDemo.status", {Cat(m_taps), Cat(m_holds), sound, Cat(m_lampTaps),
                                            Cat(page), Cat(count), Cat(m_drops), Cat(m_misses)}));
}

// The item holds no reference to the board and finds it among its parents, so it must sit below
// one in the scene. Without a board it returns null and no picture is made.
std::shared_ptr<DragDataInfo> DemoBagItem::StartDrag() {
    auto* board = gameObject()->GetComponentInParent<InputDemoBoard>();
    if (!board) {
        Log::Error(Cat("DemoBagItem '", gameObject()->name(), "': no InputDemoBoard above it"));
        return nullptr;
    }
    return board->MakeDrag(gameObject());
}

// Reports first and destroys after. The board may already be gone, in which case the picture is
// still removed.
void DemoDragPicture::OnDrop(bool isDrop, const std::shared_ptr<DragDataInfo>&) {
    if (auto* b = board.Get()) b->DragEnded(isDrop);
    GameObject::Destroy(gameObject());
}

// Removes the picture without telling the board, so a drag ended this way counts as neither a drop
// nor a miss.
void DemoDragPicture::ForceDestroy() {
    GameObject::Destroy(gameObject());
}

// The kind is checked before the string is read. A payload that is not a string is therefore
// refused, unless m_Accepts is empty and everything is taken.
bool DemoDropTarget::DropJudge(const std::shared_ptr<DragDataInfo>& info) {
    return m_Accepts.empty() ||
           (info->Data.GetKind() == Variant::Kind::String && info->Data.AsString() == m_Accepts);
}

// Copies the sprite from the drag picture, which must still exist at this point. If any link to it
// is missing, the shown sprite stays as it was and onTook still fires.
void DemoDropTarget::OnDrop(const std::shared_ptr<DragDataInfo>& info) {
    if (SpriteRenderer* shows = m_Shows.Get())
        if (DragEntryComponent* entry = info->DragEntry.Get())
            if (auto* image = entry->gameObject()->GetComponent<Image>())
                shows->SetSprite(image->sprite());
    // A payload that is not a string is reported as an empty name, so that listeners still hear of
    // the drop.
    onTook.Invoke(info->Data.GetKind() == Variant::Kind::String ? info->Data.AsString()
                                                                : std::string());
}

// Needs a TQButtonScale on the same object; without one the error is logged and clicks do nothing.
void DemoNavButton::Start() {
    auto* button = gameObject()->GetComponent<TQButtonScale>();
    if (!button) {
        Log::Error(Cat("DemoNavButton on '", gameObject()->PathFrom(),
                       "': no TQButtonScale on the object"));
        return;
    }
    button->onClick.Add(Delegate<void()>::Bind<&DemoNavButton::onClick>(this));
}

void DemoNavButton::OnDestroy() {
    if (auto* button = gameObject()->GetComponent<TQButtonScale>())
        button->onClick.Remove(Delegate<void()>::Bind<&DemoNavButton::onClick>(this));
}

// The two actions are independent: 0 means no panel and an empty name means no scene. With both
// set, the panel event goes out before the scene load is requested.
void DemoNavButton::onClick() {
    if (m_ShowPanel != 0)
        if (auto* bus = TQEventManager::SP())
            bus->ExecuteEvent(TQUIEvent::UIShow, {Variant(m_ShowPanel)});
    if (!m_LoadScene.empty())
        if (auto* director = TQDirector::SP()) director->LoadScene(m_LoadScene);
}

}  // namespace Game

// Only the references are registered as fields; the counters are left out and start from their
// defaults.
TOLQ_COMPONENT(Game::InputDemoBoard, "InputDemoBoard") {
    using B = Game::InputDemoBoard;
    t.Field("m_TapBtn", &B::m_TapBtn);
    t.Field("m_HoldBtn", &B::m_HoldBtn);
    t.Field("m_SoundToggle", &B::m_SoundToggle);
    t.Field("m_Pages", &B::m_Pages);
    t.Field("m_Lamp", &B::m_Lamp);
    t.Field("m_Target", &B::m_Target);
    t.Field("m_DragLayer", &B::m_DragLayer);
    t.Field("m_Status", &B::m_Status);
}
TOLQ_COMPONENT(Game::DemoBagItem, "DemoBagItem") {}
TOLQ_COMPONENT(Game::DemoNavButton, "DemoNavButton") {
    t.Field("m_LoadScene", &Game::DemoNavButton::m_LoadScene);
    t.Field("m_ShowPanel", &Game::DemoNavButton::m_ShowPanel);
}
// The board link is not a registered field, since MakeDrag sets it on each new picture.
TOLQ_COMPONENT(Game::DemoDragPicture, "DemoDragPicture") {
    t.Base<Tolq::UIDragEntry>();
}
TOLQ_COMPONENT(Game::DemoDropTarget, "DemoDropTarget") {
    t.Base<Tolq::DropComponent>();
    t.Field("m_Accepts", &Game::DemoDropTarget::m_Accepts);
    t.Field("m_Shows", &Game::DemoDropTarget::m_Shows);
}
