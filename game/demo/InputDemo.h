#pragma once
// The input demo scene's parts: a board that counts what the player does with its buttons,
// toggle, page view, scene sprites and bag, and shows it in both languages; bag items that can be
// pulled out of their list; the picture that follows the finger; a scene target that takes one
// kind of item. The scene itself is data (Scenes/InputDemo); these are its only code.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/input/EventData.h"
#include "framework/input/DragComponents.h"
#include "framework/input/DragDataInfo.h"

namespace Tolq {
class TQButtonScale;
class TQButtonToggle;
class TQPageView;
namespace Engine {
class GameObject;
class RectTransform;
class SpriteRenderer;
class Text;
}  // namespace Engine
}  // namespace Tolq

namespace Game {

class DemoDropTarget;

class InputDemoBoard : public Tolq::Engine::Component {
public:
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> m_TapBtn, m_HoldBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonToggle> m_SoundToggle;
    Tolq::Engine::ObjectRef<Tolq::TQPageView> m_Pages;
    Tolq::Engine::ObjectRef<Tolq::Engine::SpriteRenderer> m_Lamp;
    Tolq::Engine::ObjectRef<DemoDropTarget> m_Target;
    // Where pulled-out pictures live while they are dragged.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> m_DragLayer;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> m_Status;

    void Start() override;
    void OnDestroy() override;

    // A bag item asks for its picture; it carries the item's sprite and name.
    std::shared_ptr<Tolq::DragDataInfo> MakeDrag(Tolq::Engine::GameObject* item);
    // A picture reports how its drag ended.
    void DragEnded(bool dropped);

    std::int32_t taps() const { return m_taps; }
    std::int32_t holds() const { return m_holds; }
    bool soundOff() const { return m_soundOff; }
    std::int32_t lampTaps() const { return m_lampTaps; }
    std::int32_t drops() const { return m_drops; }
    std::int32_t misses() const { return m_misses; }
    const std::string& lastDropped() const { return m_lastDropped; }

private:
    void onTap();
    void onHold();
    void onSound(bool off);
    void onPage();
    void onLamp(Tolq::Engine::GameObject* go, Tolq::Engine::PointerEventData& e);
    void onTargetTook(const std::string& item);
    void refresh();

    std::int32_t m_taps = 0, m_holds = 0, m_lampTaps = 0, m_drops = 0, m_misses = 0;
    bool m_soundOff = false;
    std::string m_lastDropped;
};

// A bag item: pulled out of its list by ScrollRectDragComponent on the same object.
class DemoBagItem : public Tolq::Engine::Component, public Tolq::IDrag {
public:
    std::shared_ptr<Tolq::DragDataInfo> StartDrag() override;
};

// The picture under the finger; it goes when the drag ends, taken or not.
class DemoDragPicture : public Tolq::UIDragEntry {
public:
    Tolq::Engine::ObjectRef<InputDemoBoard> board;
    void OnDrop(bool isDrop, const std::shared_ptr<Tolq::DragDataInfo>& info) override;
    void ForceDestroy() override;
};

// A scene sprite (with a 2D collider) that takes items named m_Accepts, or any when empty, and
// shows the picture of what it took on m_Shows.
class DemoDropTarget : public Tolq::DropComponent {
public:
    std::string m_Accepts;
    Tolq::Engine::ObjectRef<Tolq::Engine::SpriteRenderer> m_Shows;
    Tolq::Multicast<void(const std::string&)> onTook;

    bool DropJudge(const std::shared_ptr<Tolq::DragDataInfo>& info) override;
    void OnDrop(const std::shared_ptr<Tolq::DragDataInfo>& info) override;
};

// On a TQButtonScale of the stand-in scenes (welcome, tutorial): a click loads m_LoadScene or
// shows the panel m_ShowPanel, until the real screens take their place.
class DemoNavButton : public Tolq::Engine::Component {
public:
    std::string m_LoadScene;
    std::int32_t m_ShowPanel = 0;

    void Start() override;
    void OnDestroy() override;

private:
    void onClick();
};

}  // namespace Game
