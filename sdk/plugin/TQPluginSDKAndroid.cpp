/*
 * Implements the plug-in system on top of Java objects. Create wraps the Java class, and each Init
 * method calls a static Java method and wraps the object it returns in the matching C++ plug-in,
 * whose methods then forward to it by name. Events come back through a TQADSListener proxy handed
 * over in InitADS, and Invoke turns the method name into a call on the listener registered with
 * TQPluginSDKMgr. The plug-ins, Java references and proxy are static, so one set serves the whole
 * program until DropPlugins empties it.
 */
#include "sdk/plugin/TQPluginSDKAndroid.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Platform.h"
#include "sdk/plugin/Loom.h"

namespace Tolq {

namespace Java = Engine::Java;

void TQADSPluginAndroid::Create(const std::string& name) {
    // The Java method is found by its name at run time, so these strings, odd spellings included,
    // must match the Java side exactly.
    m_TQADSWarpper.Call("Create", {name});
}
void TQADSPluginAndroid::LoadAds(const std::string& name) {
    m_TQADSWarpper.Call("LoadAds", {name});
}
void TQADSPluginAndroid::ShowAds(const std::string& name) {
    m_TQADSWarpper.Call("ShowAds", {name});
}
void TQADSPluginAndroid::HideAds(const std::string& name) {
    m_TQADSWarpper.Call("HideAds", {name});
}
void TQADSPluginAndroid::Destory(const std::string& name) {
    m_TQADSWarpper.Call("Destory", {name});
}

bool TQADSPluginAndroid::AdsIsReady(const std::string& name) {
    auto v = m_TQADSWarpper.Call("AdsIsReady", {name});
    // A null answer counts as not ready, so a caller never takes a missing reply for a loaded ad.
    return !v.IsNull() && v.AsBool();
}

bool TQADSPluginAndroid::IsPermission(const std::string& name) {
    auto v = m_TQADSWarpper.Call("IsPermission", {name});
    return !v.IsNull() && v.AsBool();
}

void TQADSPluginAndroid::ForceUpdatePosition(const std::string& name, int x, int y) {
    m_TQADSWarpper.Call("ForceUpdatePosition", {name, x, y});
}

void TQAnalysisPluginAndroid::CustomEvent(const std::string& eventID,
                                          const TQAnalysisParameters& parameters) {
    // Without a Java object the event is dropped here, before a map is built for nothing.
    if (!m_TQAnalysisWrapper.IsValid()) return;
    if (parameters.empty()) {
        // An event without parameters sends a Java null in place of an empty map.
        m_TQAnalysisWrapper.Call("CustomEvent", {eventID, nullptr});
        return;
    }
    Java::Class hashMap("java.util.HashMap");
    // The size is only the map's initial capacity; the cast makes it the 32-bit int that the
    // HashMap constructor takes.
    Java::Object map = hashMap.New({static_cast<std::int32_t>(parameters.size())});
    Java::Class doubleClass("java.lang.Double");
    for (auto& [key, value] : parameters) {
        Java::Value boxed;
        if (value.GetKind() == Variant::Kind::String) {
            boxed = value.AsString();
        } else {
            // Any other value travels as a java.lang.Double made from its decimal text.
            double d = 0;
            // Bool true becomes 1 and false 0. An Int64 beyond 2^53 may be rounded, since a double
            // cannot hold each such whole number. Kinds not listed stay 0.
            switch (value.GetKind()) {
                case Variant::Kind::Bool:
                    d = value.AsBool() ? 1 : 0;
                    break;
                case Variant::Kind::Int32:
                    d = value.AsInt();
                    break;
                case Variant::Kind::Int64:
                    d = static_cast<double>(value.AsLong());
                    break;
                case Variant::Kind::Float:
                    d = value.AsFloat();
                    break;
                case Variant::Kind::Double:
                    d = value.AsDouble();
                    break;
                default:
                    break;
            }
            // Uses the Double constructor that takes a String: an Int32 of 5 becomes the double 5,
            // then its text, then a java.lang.Double.
            boxed = Java::Value(doubleClass.New({ShortestText(d)}).GetHandle());
        }
        Java::Value args[] = {key, boxed};
        // The signature is spelled out because JNI matches descriptors exactly, and put is
        // declared with Object parameters, not with the String and Double passed here.
        map.CallWithSignature("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
                              args);
    }
    m_TQAnalysisWrapper.Call("CustomEvent", {eventID, Java::Value(map.GetHandle())});
}

void TQOtherSDKPluginAndroid::CustomMethod(const std::string& sdkName,
                                           const std::string& methodName) {
    m_TQOtherSDKWrapper.Call("CustomMethod", {sdkName, methodName});
}

namespace {
// A number argument as the Java side boxes it (int, float or double); 0 for anything else.
double numberArg(Java::Values args, std::size_t i) {
    // A callback with too few arguments reads as 0 and does not index past the end.
    if (i >= args.size()) return 0;
    switch (args[i].GetKind()) {
        case Java::Value::Kind::Int:
            return args[i].AsInt();
        case Java::Value::Kind::Float:
            return args[i].AsFloat();
        case Java::Value::Kind::Double:
            return args[i].AsDouble();
        default:
            return 0;
    }
}
}  // namespace

Java::Value TQADSListener::Invoke(std::string_view method, Java::Values args) {
    // Handled before the listener lookup, so the banner height reaches the layout even when no ad
    // listener is set.
    if (method == "onBannerHeight") {
        // (id, pixels): the bottom banner's height, 0 when it is gone. Layouts read it on the
        // main thread, so it lands there in the next frame like every other callback.
        Loom::QueueOnMainThread(
            [](const Variant& h) { Engine::Platform::SetBannerHeight(h.AsInt()); },
            Variant(static_cast<std::int32_t>(numberArg(args, 1))));
        return {};
    }
    // Read once into a local, so the null test and the call use the same pointer even if another
    // thread changes the listener in between. With no listener the event is dropped. The listener
    // runs on the thread that called Invoke, not on the main thread.
    auto* l = TQPluginSDKMgr::ADSListener();
    if (!l) return {};
    // Arguments that were not sent read as an empty string, so a short call still reaches the
    // listener.
    auto str = [&](std::size_t i) { return i < args.size() ? args[i].AsString() : std::string(); };
    const std::string id = str(0);
    if (method == "onAdLoaded")
        l->onAdLoaded(id);
    else if (method == "onAdFailedToLoad")
        l->onAdFailedToLoad(id, str(1));
    else if (method == "onAdStarted")
        l->onAdStarted(id);
    else if (method == "onAdOpened")
        l->onAdOpened(id);
    else if (method == "onAdClosed")
        l->onAdClosed(id);
    else if (method == "onAdLeftApplication")
        l->onAdLeftApplication(id);
    else if (method == "onAdRewarded")
        l->onAdRewarded(id, str(1), static_cast<float>(numberArg(args, 2)));
    else if (method == "onAdCompleted")
        l->onAdCompleted(id);
    else
        Log::Warning(Cat("TQADSListener: unknown callback ", method));
    return {};
}

TQPluginSDKAndroid::TQPluginSDKAndroid(Java::Class pluginSDK) {
    // The class is a static member, so it is assigned in the body, and a newly built system
    // replaces the class used by an earlier one.
    m_TQPluginSDKJavaClass = std::move(pluginSDK);
}

std::shared_ptr<TQPluginSDKAndroid> TQPluginSDKAndroid::Create() {
    return std::make_shared<TQPluginSDKAndroid>(Java::Class(Java::PluginClassName("TQPluginSDK")));
}

void TQPluginSDKAndroid::InitADS(const std::string& adsCfg, float scaleFactor) {
    // The proxy has to exist before InitAds, which takes it as its third argument. Keeping it in a
    // static member holds the C++ reference after this method returns. Calling InitADS again
    // replaces both the proxy and the ads plug-in.
    m_TQADSListener = Java::NewProxy(Java::PluginClassName(TQADSListener::InterfaceName),
                                     std::make_shared<TQADSListener>());
    const Java::Value args[] = {adsCfg, scaleFactor, Java::Value(m_TQADSListener.GetHandle())};
    auto ads = m_TQPluginSDKJavaClass.CallStatic("InitAds", args);
    m_TQADSPlugin = std::make_unique<TQADSPluginAndroid>(Java::Object(ads));
}

void TQPluginSDKAndroid::InitAnalysis(const std::string& analysisCfg) {
    auto a = m_TQPluginSDKJavaClass.CallStatic("InitAnalysis", {analysisCfg});
    // The wrapper is made whatever Java returned; CustomEvent tests whether the object is valid
    // before using it.
    m_TQAnalysisPlugin = std::make_unique<TQAnalysisPluginAndroid>(Java::Object(a));
}

void TQPluginSDKAndroid::InitOtherSDK(const std::string& otherSDKCfg) {
    auto o = m_TQPluginSDKJavaClass.CallStatic("InitOtherSDK", {otherSDKCfg});
    m_TQOtherSDKPlugin = std::make_unique<TQOtherSDKPluginAndroid>(Java::Object(o));
}

void TQPluginSDKAndroid::ExiteGame() {
    m_TQPluginSDKJavaClass.CallStatic("ExiteGame");
}

std::string TQPluginSDKAndroid::ChannelName() {
    return m_TQPluginSDKJavaClass.CallStatic("GetChannelName").AsString();
}

namespace {
// Releases the plug-ins first, then the Java references. The three wrapper objects need their own
// lines: they are static members, so destroying the plug-in instances does not clear them.
void DropPlugins() {
    TQPluginSDKAndroid::m_TQADSPlugin.reset();
    TQPluginSDKAndroid::m_TQAnalysisPlugin.reset();
    TQPluginSDKAndroid::m_TQOtherSDKPlugin.reset();
    TQPluginSDKAndroid::m_TQPluginSDKJavaClass = {};
    TQPluginSDKAndroid::m_TQADSListener = {};
    TQADSPluginAndroid::m_TQADSWarpper = {};
    TQAnalysisPluginAndroid::m_TQAnalysisWrapper = {};
    TQOtherSDKPluginAndroid::m_TQOtherSDKWrapper = {};
}
}  // namespace

}  // namespace Tolq

// The same function is registered for both hooks, which works because emptying members that are
// already empty changes nothing.
TOLQ_SUBSYSTEM("TQPluginSDKAndroid", nullptr, &Tolq::DropPlugins, &Tolq::DropPlugins);
