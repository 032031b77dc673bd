/*
 * Plays the Java side of the plug-in SDK on desktop: a Java runtime whose classes, objects and
 * listener proxies are C++ handles, with calls dispatched by method name. InitAds reads the
 * settings, remembers the listener and returns the ads object, whose calls change the overlay
 * directly on the calling thread. Results travel the other way, through a single worker thread, to
 * the listener or as messages to the dialog manager. Ads objects and queued loads hold plain
 * pointers into the runtime, so it has to outlive them.
 */
#include "sdk/desktop/DesktopPlugin.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ThreadPool.h"
#include "sdk/desktop/DesktopOverlay.h"

namespace Tolq::DesktopPlugin {

namespace Java = Engine::Java;
using Java::Value;
using Java::Values;

namespace {

// One worker: callbacks leave in the order the plug-in made them.
Engine::Platform::ThreadPool& worker() {
    static Engine::Platform::ThreadPool pool(1);
    return pool;
}

std::mutex g_settingsLock;
Settings g_fromConfig;

// A build setting wins only if it is present and parses. With "abc" a warning is logged and the
// fallback, here the value from the ads configuration, stays in force.
float settingOr(const char* key, float fallback) {
    const std::string s = Engine::Platform::BuildSetting(key);
    if (s.empty()) return fallback;
    float v = fallback;
    if (!ParseNumber(s, v)) {
        Log::Warning(Cat("desktop plug-in: setting ", key, " is not a number: ", s));
        return fallback;
    }
    return v;
}

// A missing argument reads as an empty string, so shorter calls need no checks of their own;
// dialog(), for one, takes an empty label as "no button".
std::string arg(Values a, std::size_t i) {
    return i < a.size() ? a[i].AsString() : std::string();
}

// Missing gives 0. Values that aren't of the Int kind are read as float and cut toward zero, so
// 12.7 becomes 12.
int intArg(Values a, std::size_t i) {
    if (i >= a.size()) return 0;
    return a[i].GetKind() == Value::Kind::Int ? a[i].AsInt() : static_cast<int>(a[i].AsFloat());
}

// CallStatic() and New() cast their class handle to this type unchecked, so they must only be
// given handles that FindClass() returned.
struct NativeClass : Java::Handle {
    explicit NativeClass(std::string n) : name(std::move(n)) {}
    std::string name;
};

struct NativeObject : Java::Handle {
    virtual Value Call(std::string_view method, Values args) = 0;
};

// Wraps the game's callback handler as an object. InitAds recognises this type and takes the
// handler out of it; calling the proxy itself goes straight to the handler.
struct ProxyObject : NativeObject {
    explicit ProxyObject(std::shared_ptr<Java::ProxyHandler> h) : handler(std::move(h)) {}
    Value Call(std::string_view method, Values args) override {
        return handler->Invoke(method, args);
    }
    std::shared_ptr<Java::ProxyHandler> handler;
};

struct DoubleObject : NativeObject {
    double value = 0;
    Value Call(std::string_view method, Values) override {
        if (method == "doubleValue") return value;
        if (method == "toString") return std::to_string(value);
        throw Java::JavaError(Cat("java.lang.Double has no method ", method));
    }
};

// The analytics map: strings and doubles by key.
struct MapObject : NativeObject {
    std::map<std::string, std::string> entries;
    Value Call(std::string_view method, Values args) override {
        if (method != "put" || args.size() != 2)
            throw Java::JavaError(Cat("HashMap has no method ", method));
        std::string v;
        // Numbers arrive boxed as DoubleObject and are stored as text. Another kind of object is
        // stored as an empty string, and a repeated key overwrites the earlier value.
        if (args[1].GetKind() == Value::Kind::Object) {
            if (auto* d = dynamic_cast<DoubleObject*>(args[1].AsHandle().get())) v = Cat(d->value);
        } else {
            v = args[1].AsString();
        }
        entries[args[0].AsString()] = v;
        return {};
    }
};

class Plugin;

struct AdsObject : NativeObject {
    Plugin* plugin;
    explicit AdsObject(Plugin* p) : plugin(p) {}
    Value Call(std::string_view method, Values args) override;
};

struct AnalysisObject : NativeObject {
    Value Call(std::string_view method, Values args) override {
        if (method != "CustomEvent") throw Java::JavaError(Cat("analytics has no method ", method));
        std::string line = "desktop analytics: " + arg(args, 0);
        // The map is optional. Event "start" with level 3 given as a string logs "desktop
        // analytics: start level=3", and several entries come out sorted by key.
        if (args.size() > 1 && !args[1].IsNull())
            if (auto* m = dynamic_cast<MapObject*>(args[1].AsHandle().get()))
                for (auto& [k, v] : m->entries) line += " " + k + "=" + v;
        Log::Info(line);
        return {};
    }
};

struct OtherObject : NativeObject {
    Value Call(std::string_view method, Values args) override {
        if (method != "CustomMethod")
            throw Java::JavaError(Cat("other SDK has no method ", method));
        Log::Info(Cat("desktop other SDK: ", arg(args, 0), ".", arg(args, 1)));
        return {};
    }
};

// The plug-in's state: main thread, except `loaded`, which the worker also touches.
class Plugin {
public:
    std::shared_ptr<Java::ProxyHandler> listener;
    std::mutex lock;
    std::set<std::string> loaded;
    std::mt19937 random{std::random_device{}()};
    int nextDialog = 1;
    int exitDialog = 0;

    // Sends a callback from the worker thread.
    void callback(std::string method, std::vector<Value> args, float delay = 0) {
        // The job owns its own reference to the handler, so a later InitAds can replace the
        // listener while calls to the old one are still queued. Without a listener the callback is
        // dropped.
        auto l = listener;
        if (!l) return;
        auto job = [l, method = std::move(method), args = std::move(args)] {
            l->Invoke(method, args);
        };
        if (delay > 0)
            worker().PostDelayed(std::chrono::milliseconds(static_cast<long>(delay * 1000)),
                                 std::move(job));
        else
            worker().Post(std::move(job));
    }

    // Tells the game which dialog was answered: the method name carries the answer, the text
    // carries the number that dialog() returned.
    static void message(const char* method, int id) {
        worker().Post(
            [method, id] { Java::PostMessage("TQDialogManager", method, std::to_string(id)); });
    }

    bool isLoaded(const std::string& id) {
        std::lock_guard l(lock);
        return loaded.count(id) != 0;
    }
    // Uses up the loaded state and says whether there was one. Each load therefore pays for one
    // showing, and the next needs another LoadAds.
    bool take(const std::string& id) {
        std::lock_guard l(lock);
        return loaded.erase(id) != 0;
    }

    void load(const std::string& id) {
        const Settings s = CurrentSettings();
        bool fails;
        {
            std::lock_guard l(lock);
            // The outcome is decided now and only reported after the delay. With a fail rate of
            // 0.3 a draw of 0.12 fails and 0.55 loads; at 0 nothing fails, because a draw is never
            // below 0.
            fails = std::uniform_real_distribution<float>(0, 1)(random) < s.failRate;
        }
        auto l = listener;
        if (!l) return;
        worker().PostDelayed(
            std::chrono::milliseconds(static_cast<long>(s.loadDelay * 1000)), [this, l, id, fails] {
                if (fails) {
                    l->Invoke("onAdFailedToLoad", std::vector<Value>{id, "no fill (desktop)"});
                    return;
                }
                {
                    // Recorded before onAdLoaded goes out, so a listener that asks AdsIsReady at
                    // once gets true. The lock is released before the call, since that question
                    // takes the same lock and would otherwise block forever.
                    std::lock_guard g(lock);
                    loaded.insert(id);
                }
                l->Invoke("onAdLoaded", std::vector<Value>{id});
            });
    }

    // The start of the id picks the kind of ad, and an id with another start shows nothing.
    // Banners and rectangles appear without having been loaded; interstitials and rewarded videos
    // need a finished load and are silently skipped without one.
    void show(const std::string& id) {
        auto* overlay = DesktopOverlay::SP();
        if (id.rfind("banner", 0) == 0) {
            overlay->ShowBanner(id);
        } else if (id.rfind("rect", 0) == 0) {
            overlay->ShowRect(id);
        } else if (id.rfind("interstitial", 0) == 0) {
            if (!take(id)) return;
            overlay->ShowInterstitial(id, [this, id] { callback("onAdClosed", {id}); });
            // Queued before the player can click the close button, as both happen on the main
            // thread, so onAdOpened reaches the listener ahead of onAdClosed.
            callback("onAdOpened", {id});
        } else if (id.rfind("rewardedvideo", 0) == 0) {
            if (!take(id)) return;
            overlay->ShowVideo(id, CurrentSettings().videoSeconds, [this, id](bool complete) {
                // Sent for an early close too: the listener tells them apart by "complete" with 1
                // or "close" with 0. onAdClosed follows in both cases.
                callback("onAdRewarded",
                         {id, complete ? "complete" : "close", complete ? 1.0f : 0.0f});
                callback("onAdClosed", {id});
            });
            callback("onAdStarted", {id});
        }
    }

    int dialog(const std::string& title, const std::string& msg, const std::string& ok,
               const std::string& close) {
        // Numbers start at 1, which leaves 0 in exitDialog free to mean that the leave question
        // was never asked.
        const int id = nextDialog++;
        std::vector<DesktopOverlay::Button> buttons;
        if (!ok.empty())
            buttons.push_back({ok, [id] {
                                   // The dialog is closed before the answer is queued. Closing
                                   // through TQDissmissDialog only removes it and sends no answer.
                                   DesktopOverlay::SP()->CloseDialog(id);
                                   message("OnSubmit", id);
                               }});
        if (!close.empty())
            buttons.push_back({close, [id] {
                                   DesktopOverlay::SP()->CloseDialog(id);
                                   message("OnCancel", id);
                               }});
        DesktopOverlay::SP()->ShowDialog(id, title, msg, std::move(buttons));
        return id;
    }

    // The back key: "leave the game?"; pressed again while asking, it cancels.
    void exitGame() {
        auto* overlay = DesktopOverlay::SP();
        // The number isn't reset when the dialog closes, so whether it is still open must be asked
        // as well. The first press opens, say, dialog 4, the second closes it, and the third opens
        // dialog 5.
        if (exitDialog && overlay->DialogOpen(exitDialog)) {
            overlay->CloseDialog(exitDialog);
            return;
        }
        const int id = exitDialog = nextDialog++;
        overlay->ShowDialog(
            id, "", PluginText("LeaveGame"),
            {{PluginText("Leave"), [] { Engine::EngineLoop::Get().RequestQuit(); }},
             {PluginText("Stay"), [id] { DesktopOverlay::SP()->CloseDialog(id); }}});
    }
};

// The method names are the contract with the calling side and are matched exactly as spelled here.
// Calls without a result use the comma form: the action runs, then an empty value is returned.
Value AdsObject::Call(std::string_view method, Values args) {
    const std::string id = arg(args, 0);
    if (method == "Create") return {};
    if (method == "LoadAds") return plugin->load(id), Value();
    if (method == "ShowAds") return plugin->show(id), Value();
    if (method == "HideAds") return DesktopOverlay::SP()->Hide(id), Value();
    if (method == "Destory") {
        DesktopOverlay::SP()->Hide(id);
        // Also forgets a finished load, so the ad must be loaded again before it can show. HideAds
        // only removes the picture and keeps that state.
        plugin->take(id);
        return {};
    }
    if (method == "ForceUpdatePosition")
        return DesktopOverlay::SP()->SetPosition(id, intArg(args, 1), intArg(args, 2)), Value();
    if (method == "AdsIsReady") return plugin->isLoaded(id);
    if (method == "IsPermission") return true;
    throw Java::JavaError(Cat("ads object has no method ", method));
}

void readConfig(const std::string& cfg) {
    Settings s;
    try {
        auto j = nlohmann::json::parse(cfg);
        // The "desktop" object and its fields are optional: {"desktop":{"failRate":0.5}} changes
        // the fail rate and leaves the other settings at their defaults.
        if (auto d = j.find("desktop"); d != j.end() && d->is_object()) {
            s.loadDelay = d->value("loadDelay", s.loadDelay);
            s.failRate = d->value("failRate", s.failRate);
            s.videoSeconds = d->value("videoSeconds", s.videoSeconds);
        }
    } catch (const std::exception& e) {
        Log::Warning(
            Cat("desktop plug-in: ads configuration is not JSON (", e.what(), "); defaults used"));
    }
    // Parsing is done by now, so the lock covers just the copy. The whole set is replaced, and
    // nothing from an earlier InitAds is kept.
    std::lock_guard l(g_settingsLock);
    g_fromConfig = s;
}

class DesktopRuntime : public Java::Runtime {
public:
    Java::HandlePtr FindClass(std::string_view qualifiedName) override {
        const std::string name(qualifiedName);
        // The plug-in's own classes match by their last name part, whatever the package. Without a
        // dot rfind() gives npos, and npos + 1 wraps to 0, so the whole name is used. The two Java
        // library classes must match in full.
        const std::string simple = name.substr(name.rfind('.') + 1);
        static const std::set<std::string> plugin = {"TQPluginSDK", "TQDialogManager",
                                                     "TQADSListener"};
        if (plugin.count(simple)) return std::make_shared<NativeClass>(simple);
        if (name == "java.util.HashMap" || name == "java.lang.Double")
            return std::make_shared<NativeClass>(name);
        return nullptr;
    }

    Value CallStatic(const Java::HandlePtr& cls, std::string_view method, Values args) override {
        const std::string& c = static_cast<NativeClass&>(*cls).name;
        if (c == "TQPluginSDK") {
            if (method == "InitAds") {
                readConfig(arg(args, 0));
                // The listener is the third argument. If it is null or not a proxy made by this
                // runtime, the one set earlier stays.
                if (args.size() > 2 && !args[2].IsNull())
                    if (auto* p = dynamic_cast<ProxyObject*>(args[2].AsHandle().get()))
                        m_plugin.listener = p->handler;
                return Value(Java::HandlePtr(std::make_shared<AdsObject>(&m_plugin)));
            }
            if (method == "InitAnalysis")
                return Value(Java::HandlePtr(std::make_shared<AnalysisObject>()));
            if (method == "InitOtherSDK")
                return Value(Java::HandlePtr(std::make_shared<OtherObject>()));
            if (method == "ExiteGame") return m_plugin.exitGame(), Value();
            if (method == "GetChannelName") return CurrentSettings().channel;
        } else if (c == "TQDialogManager") {
            if (method == "TQShowDialog")
                return m_plugin.dialog(arg(args, 0), arg(args, 1), PluginText("OK"), "");
            if (method == "TQShowDialogClose")
                return m_plugin.dialog(arg(args, 0), arg(args, 1), "", arg(args, 2));
            // Either label may be empty, and that button is then left out. The two variants above
            // are the same dialog with one label fixed as empty.
            if (method == "TQShowDialogOK")
                return m_plugin.dialog(arg(args, 0), arg(args, 1), arg(args, 2), arg(args, 3));
            if (method == "TQDissmissDialog")
                return DesktopOverlay::SP()->CloseDialog(intArg(args, 0)), Value();
        }
        throw Java::JavaError(Cat("desktop plug-in: no static method ", c, ".", method));
    }

    Value Call(const Java::HandlePtr& obj, std::string_view method, Values args,
               std::string_view) override {
        // Class handles aren't NativeObjects, so calling an instance method on one ends here too,
        // as does a null handle.
        auto* o = dynamic_cast<NativeObject*>(obj.get());
        if (!o) throw Java::JavaError("desktop plug-in: call on an object of another runtime");
        return o->Call(method, args);
    }

    // Only the two Java library classes can be constructed; the plug-in's own are used through
    // static calls, and their objects come from the Init methods.
    Java::HandlePtr New(const Java::HandlePtr& cls, Values args) override {
        const std::string& c = static_cast<NativeClass&>(*cls).name;
        if (c == "java.util.HashMap") return std::make_shared<MapObject>();
        if (c == "java.lang.Double") {
            auto d = std::make_shared<DoubleObject>();
            const std::string s = arg(args, 0);
            ParseNumber(s, d->value);
            return d;
        }
        throw Java::JavaError(Cat("desktop plug-in: cannot make a ", c));
    }

    // The interface name is ignored: the handler receives the method name with each call and sorts
    // it out itself.
    Java::HandlePtr NewProxy(std::string_view,
                             std::shared_ptr<Java::ProxyHandler> handler) override {
        return std::make_shared<ProxyObject>(std::move(handler));
    }

private:
    Plugin m_plugin;
};

}  // namespace

// Layers the sources: built-in defaults, then the ads configuration, then build settings. A fail
// rate of 0.2 in the configuration and "0.5" in the build setting gives 0.5. The result is put
// together anew on each call, so a new configuration applies from the next load or video on. The
// channel is not read from the configuration.
Settings CurrentSettings() {
    Settings s;
    {
        std::lock_guard l(g_settingsLock);
        s = g_fromConfig;
    }
    s.loadDelay = settingOr("desktopAdsLoadDelay", s.loadDelay);
    s.failRate = settingOr("desktopAdsFailRate", s.failRate);
    s.videoSeconds = settingOr("desktopVideoSeconds", s.videoSeconds);
    const std::string channel = Engine::Platform::BuildSetting("desktopChannel");
    if (!channel.empty()) s.channel = channel;
    return s;
}

// Every runtime has its own listener, loaded ads and dialog numbers, while the worker thread, the
// ads configuration and the overlay are shared by all of them.
std::shared_ptr<Engine::Java::Runtime> Create() {
    return std::make_shared<DesktopRuntime>();
}

void WaitIdle() {
    worker().WaitIdle();
}

}  // namespace Tolq::DesktopPlugin
