#pragma once
// What the desktop plug-in draws in the game's window: placeholders for banners, rectangles and
// interstitials, the rewarded video as an overlay that plays for a few seconds or is closed early,
// and native-style dialogs. Main thread only; the plug-in reports results from worker threads.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/EventInterfaces.h"

namespace Tolq::Engine {
class GameObject;
class Text;
}  // namespace Tolq::Engine

namespace Tolq::DesktopPlugin {

// Player texts of the desktop plug-in in the device language ("Configs/DesktopPluginTexts").
std::string PluginText(const std::string& key);

class DesktopButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(Engine::PointerEventData&) override {
        if (auto f = onClick) f();
    }
};

class DesktopOverlay : public Engine::Component {
public:
    static constexpr const char* ObjectName = "TQDesktopPlugin";
    // The banner's height in the overlay's units, which are screen pixels.
    static constexpr int BannerHeight = 110;
    // The overlay on its hidden persistent object, made on first use.
    static DesktopOverlay* SP();

    void ShowBanner(const std::string& id);
    void ShowRect(const std::string& id);
    // Top-left origin screen pixels of the ad's centre.
    void SetPosition(const std::string& id, int x, int y);
    void ShowInterstitial(const std::string& id, std::function<void()> onClose);
    // onEnd(true) when it played through, onEnd(false) when closed early.
    void ShowVideo(const std::string& id, float seconds, std::function<void(bool)> onEnd);
    void Hide(const std::string& id);
    bool Showing(const std::string& id) const;

    struct Button {
        std::string label;
        std::function<void()> onClick;
    };
    void ShowDialog(int id, const std::string& title, const std::string& msg,
                    std::vector<Button> buttons);
    void CloseDialog(int id);
    bool DialogOpen(int id) const;

    void Update() override;
    void OnDestroy() override;

private:
    Engine::GameObject* layer();
    Engine::GameObject* box(const std::string& name, Engine::GameObject* parent, float w, float h,
                            const std::string& label, int fontSize);
    Engine::GameObject* button(Engine::GameObject* parent, const std::string& label,
                               std::function<void()> onClick);
    void put(const std::string& key, Engine::GameObject* go);
    // The bottom banner is gone or moved: the layouts may use the bottom edge again.
    void releaseBottom();

    struct Video {
        std::string id;
        float left;
        std::function<void(bool)> onEnd;
        Engine::ObjectRef<Engine::Text> countdown;
    };
    std::map<std::string, Engine::ObjectRef<Engine::GameObject>> m_shown;
    std::vector<Video> m_videos;
    std::string m_bottomBanner;  // id of the banner along the bottom edge, if one shows
    Engine::ObjectRef<Engine::GameObject> m_layer;
    static inline Engine::ObjectRef<DesktopOverlay> s_instance;
};

}  // namespace Tolq::DesktopPlugin
