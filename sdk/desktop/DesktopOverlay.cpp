#include "sdk/desktop/DesktopOverlay.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/ui/GraphicRaycaster.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utility/TQUtility.h"

namespace Tolq::DesktopPlugin {

using namespace Engine;

namespace {

constexpr const char* kTexts = "Configs/DesktopPluginTexts";

// key -> language -> text; loaded once.
const std::map<std::string, std::map<std::string, std::string>>& texts() {
    // Built by the first lookup and kept for the rest of the run. A missing file gives an empty
    // table; an exception halfway keeps the rows stored before it, so the remaining keys appear as
    // themselves.
    static const auto table = [] {
        std::map<std::string, std::map<std::string, std::string>> t;
        auto text = Resources::LoadText(kTexts);
        if (!text) {
            Log::Error(Cat(kTexts, ": missing; the desktop plug-in shows its text keys"));
            return t;
        }
        try {
            for (auto& row : nlohmann::json::parse(*text))
                t[row.at("Key").get<std::string>()] =
                    row.at("LangTxt").get<std::map<std::string, std::string>>();
        } catch (const std::exception& e) {
            Log::Error(Cat(kTexts, ": ", e.what()));
        }
        return t;
    }();
    return table;
}

RectTransform* rectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

// Anchors at opposite corners with zero offsets make the object fill its parent and follow its
// size. Whatever size box() gave it before is overridden, which is why callers that stretch pass 0
// by 0.
void stretch(GameObject* go) {
    auto* r = rectOf(go);
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
}

Engine::Text* label(GameObject* parent, const std::string& s, int fontSize) {
    auto* go = GameObject::CreateWith<RectTransform>("Label", parent);
    stretch(go);
    auto* t = go->AddComponent<Engine::Text>();
    t->SetText(s);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(Color::White());
    // The label covers its whole parent, so it stays out of hit tests and the box's or button's
    // own image takes the click.
    t->SetRaycastTarget(false);
    return t;
}

}  // namespace

// Falls back in steps: device language, then English, then the key itself. On a Chinese device a
// row with only "en" gives the English text, and an unknown key such as "Foo" gives "Foo", so a
// caller gets something to draw even without the table.
std::string PluginText(const std::string& key) {
    auto it = texts().find(key);
    if (it == texts().end()) return key;
    const std::string lang = TQUtility::IsChinese() ? "zh-cn" : "en";
    auto t = it->second.find(lang);
    if (t == it->second.end()) t = it->second.find("en");
    return t == it->second.end() ? key : t->second;
}

DesktopOverlay* DesktopOverlay::SP() {
    // The reference is tested on each call, so an overlay that has been destroyed is replaced by a
    // new one. The new one starts with nothing shown.
    if (auto* o = s_instance.Get()) return o;
    auto* go = GameObject::CreateWith<RectTransform>(ObjectName);
    go->SetHideInHierarchy(true);
    GameObject::DontDestroyOnLoad(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(30000);  // over every panel of the game
    go->AddComponent<GraphicRaycaster>();
    auto* o = go->AddComponent<DesktopOverlay>();
    s_instance = o;
    return o;
}

GameObject* DesktopOverlay::layer() {
    return gameObject();
}

GameObject* DesktopOverlay::box(const std::string& name, GameObject* parent, float w, float h,
                                const std::string& text, int fontSize) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    rectOf(go)->SetSizeDelta({w, h});
    auto* image = go->AddComponent<Image>();
    image->SetColor({0.16f, 0.18f, 0.24f, 0.94f});
    // An empty text makes no label at all; the video screen uses this to add its own countdown
    // label and keep a pointer to it.
    if (!text.empty()) label(go, text, fontSize);
    return go;
}

GameObject* DesktopOverlay::button(GameObject* parent, const std::string& text,
                                   std::function<void()> onClick) {
    auto* go = GameObject::CreateWith<RectTransform>("Button_" + text, parent);
    rectOf(go)->SetSizeDelta({220, 84});
    go->AddComponent<Image>()->SetColor({0.26f, 0.55f, 0.85f, 1});
    label(go, text, 34);
    go->AddComponent<DesktopButton>()->onClick = std::move(onClick);
    return go;
}

void DesktopOverlay::put(const std::string& key, GameObject* go) {
    // One object per key: an older one is destroyed before the new one takes its place, otherwise
    // it would stay on screen with nothing left to hide it.
    Hide(key);
    m_shown[key] = go;
}

void DesktopOverlay::ShowBanner(const std::string& id) {
    // Showing a visible banner again changes nothing, so a place given by SetPosition() is kept.
    if (Showing(id)) return;
    auto* go = box("Banner_" + id, layer(), 0, static_cast<float>(BannerHeight),
                   PluginText("BannerAd") + " · " + id, 30);
    auto* r = rectOf(go);
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 0});
    r->SetPivot({0.5f, 0});
    // Above the part of the screen a notch or a gesture bar covers.
    r->SetAnchoredPosition({0, Engine::Platform::SafeArea().y});
    // Must come before the two steps below. put() hides any leftover entry of the same id, and if
    // that was the bottom banner, Hide() would clear the id and set the reported height back to 0.
    put(id, go);
    // The overlay draws in pixels: the height is reported as it is, and the game's layouts
    // lift their bottom controls above it.
    m_bottomBanner = id;
    Engine::Platform::SetBannerHeight(BannerHeight);
}

void DesktopOverlay::ShowRect(const std::string& id) {
    if (Showing(id)) return;
    auto* go = box("Rect_" + id, layer(), 600, 500, PluginText("RectAd") + " · " + id, 34);
    put(id, go);
}

void DesktopOverlay::SetPosition(const std::string& id, int x, int y) {
    auto it = m_shown.find(id);
    if (it == m_shown.end() || !it->second) return;
    auto* r = rectOf(it->second.Get());
    if (id == m_bottomBanner) releaseBottom();  // no longer along the bottom edge
    r->SetAnchorMin({0, 1});
    r->SetAnchorMax({0, 1});
    // Anchored to the top left corner, where the layout's y axis points up, so a downward distance
    // is negative: x 300, y 200 becomes (300, -200).
    r->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(-y)});
}

void DesktopOverlay::ShowInterstitial(const std::string& id, std::function<void()> onClose) {
    auto* go =
        box("Interstitial_" + id, layer(), 0, 0, PluginText("InterstitialAd") + " · " + id, 48);
    stretch(go);
    auto* close = button(go, PluginText("Close"), [this, id, onClose] {
        // Hides first, so onClose already finds the id free. Destroying the button here is fine
        // for the running handler, because DesktopButton calls a copy of it.
        Hide(id);
        onClose();
    });
    auto* r = rectOf(close);
    r->SetAnchorMin({1, 1});
    r->SetAnchorMax({1, 1});
    r->SetPivot({1, 1});
    r->SetAnchoredPosition({-30, -150});
    put(id, go);
}

void DesktopOverlay::ShowVideo(const std::string& id, float seconds,
                               std::function<void(bool)> onEnd) {
    auto* go = box("Video_" + id, layer(), 0, 0, "", 0);
    stretch(go);
    go->GetComponent<Image>()->SetColor({0.05f, 0.05f, 0.08f, 1});
    auto* title = box("Title", go, 640, 120, PluginText("RewardedVideo"), 52);
    rectOf(title)->SetAnchoredPosition({0, 120});
    auto* count = box("Countdown", go, 480, 90, "", 0);
    rectOf(count)->SetAnchoredPosition({0, -20});
    auto* countText = label(count, "", 36);
    auto* close = button(go, PluginText("Close"), [this, id] {
        for (auto it = m_videos.begin(); it != m_videos.end(); ++it)
            if (it->id == id) {
                // Erasing the record destroys its onEnd, so the function is moved out first. It
                // runs last, when neither the record nor the screen exists, and the return is
                // needed because the erase has invalidated the iterator.
                auto end = std::move(it->onEnd);
                m_videos.erase(it);
                Hide(id);
                end(false);
                return;
            }
    });
    rectOf(close)->SetAnchoredPosition({0, -200});
    put(id, go);
    // A video restarted under the same id replaces the earlier record without calling its onEnd.
    // Two records would count down side by side and report two results for one screen.
    m_videos.erase(
        std::remove_if(m_videos.begin(), m_videos.end(), [&](auto& v) { return v.id == id; }),
        m_videos.end());
    m_videos.push_back({id, seconds, std::move(onEnd), countText});
}

void DesktopOverlay::Hide(const std::string& id) {
    auto it = m_shown.find(id);
    if (it == m_shown.end()) return;
    if (auto* go = it->second.Get()) GameObject::Destroy(go);
    m_shown.erase(it);
    // Only the banner that holds the bottom edge gives the height back; hiding another ad leaves
    // the reported height alone.
    if (id == m_bottomBanner) releaseBottom();
}

void DesktopOverlay::releaseBottom() {
    m_bottomBanner.clear();
    Engine::Platform::SetBannerHeight(0);
}

void DesktopOverlay::OnDestroy() {
    // The height is held by the platform and would outlive the overlay, leaving the game's layouts
    // lifted above a banner that no longer exists.
    if (!m_bottomBanner.empty()) releaseBottom();
}

bool DesktopOverlay::Showing(const std::string& id) const {
    auto it = m_shown.find(id);
    // An entry alone isn't enough: its object may have been destroyed from elsewhere, and then the
    // key counts as not showing.
    return it != m_shown.end() && it->second;
}

void DesktopOverlay::ShowDialog(int id, const std::string& title, const std::string& msg,
                                std::vector<Button> buttons) {
    const std::string key = "dialog:" + std::to_string(id);
    auto* blocker = box("Dialog_" + std::to_string(id), layer(), 0, 0, "", 0);
    stretch(blocker);
    blocker->GetComponent<Image>()->SetColor({0, 0, 0, 0.55f});
    auto* panel = box("Panel", blocker, 640, 420, "", 0);
    if (!title.empty()) {
        auto* t = box("Title", panel, 600, 80, title, 40);
        rectOf(t)->SetAnchoredPosition({0, 150});
    }
    auto* m = box("Message", panel, 600, 160, msg, 34);
    rectOf(m)->SetAnchoredPosition({0, 30});
    const float n = static_cast<float>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = button(panel, buttons[i].label, std::move(buttons[i].onClick));
        // Spreads the buttons evenly around the middle, 260 apart: one sits at 0, two at -130 and
        // 130, three at -260, 0 and 260. With a width of 220 this leaves gaps of 40.
        rectOf(b)->SetAnchoredPosition({(static_cast<float>(i) - (n - 1) / 2) * 260, -140});
    }
    // Only the outermost object is recorded; panel, texts and buttons are its children and are
    // destroyed with it.
    put(key, blocker);
}

void DesktopOverlay::CloseDialog(int id) {
    Hide("dialog:" + std::to_string(id));
}

bool DesktopOverlay::DialogOpen(int id) const {
    return Showing("dialog:" + std::to_string(id));
}

void DesktopOverlay::Update() {
    if (m_videos.empty()) return;
    const float dt = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < m_videos.size();) {
        Video& v = m_videos[i];
        // Seconds are rounded up, so the text reaches 1 during the last second and 0 is not shown.
        // Going from 2.01 to 1.99 changes the value from 3 to 2 and rewrites the text; 2.99 to
        // 2.97 stays at 3. The empty label of a new video is filled regardless.
        const int before = static_cast<int>(std::ceil(v.left));
        v.left -= dt;
        const int after = static_cast<int>(std::ceil(v.left));
        if (v.left <= 0) {
            // Taken out of the list before onEnd runs, since that call may start another video and
            // grow the vector under the reference v. The index stays put afterwards because the
            // next record has moved into this slot.
            Video done = std::move(v);
            m_videos.erase(m_videos.begin() + static_cast<std::ptrdiff_t>(i));
            Hide(done.id);
            done.onEnd(true);
            continue;
        }
        // The text changes once a second, not every frame.
        if (auto* t = v.countdown.Get(); t && (after != before || t->text().empty())) {
            std::string s = PluginText("VideoLeft");
            auto at = s.find("{n}");
            if (at != std::string::npos) s.replace(at, 3, std::to_string(after));
            t->SetText(s);
        }
        ++i;
    }
}

}  // namespace Tolq::DesktopPlugin

TOLQ_COMPONENT(Tolq::DesktopPlugin::DesktopOverlay, "DesktopOverlay") {}
TOLQ_COMPONENT(Tolq::DesktopPlugin::DesktopButton, "DesktopButton") {}
