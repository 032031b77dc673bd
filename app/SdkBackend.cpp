/*
 * Settles which runtime answers Java calls and registers it with the Java bridge before the engine
 * starts. A JVM that throws JavaError, or a name that matches no choice, leaves only a log line
 * and no runtime set, and start-up goes on.
 */
#include "app/SdkBackend.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "sdk/desktop/DesktopPlugin.h"
#ifdef TOLQ_HAVE_JVM
#include "engine/jvm/JvmRuntime.h"
#endif

namespace TolqApp {

namespace Java = Tolq::Engine::Java;

void StartSdkBackend(const Options& o) {
    std::string backend =
        o.sdk.empty() ? Tolq::Engine::Platform::BuildSetting("sdkBackend") : o.sdk;
    if (backend.empty()) backend = "desktop";
    if (backend == "desktop") {
        Java::SetRuntime(Tolq::DesktopPlugin::Create());
    } else if (backend == "jvm") {
#ifdef TOLQ_HAVE_JVM
        std::string cp = o.javaClassPath;
        // The environment is read only when the options give no class path; the two are not
        // joined.
        if (cp.empty())
            if (const char* env = std::getenv("TOLQ_JAVA_CLASSPATH")) cp = env;
        std::vector<std::string> parts;
        std::stringstream in(cp);
        // Empty pieces are dropped: "a.jar::b.jar:" gives two entries, and an empty path gives
        // none.
        for (std::string p; std::getline(in, p, ':');)
            if (!p.empty()) parts.push_back(p);
        try {
            Java::SetRuntime(Java::StartJvm(parts));
        } catch (const Java::JavaError& e) {
            Tolq::Log::Error(std::string("tolq-game: ") + e.what() +
                             "; running without the plug-in");
        }
#else
        Tolq::Log::Error(
            "tolq-game: built without a JDK, so --sdk jvm is not available; running without the "
            "plug-in");
#endif
    } else if (backend != "none") {
        Tolq::Log::Error("tolq-game: unknown SDK back-end '" + backend +
                         "'; running without the plug-in");
    }
    // Reached on each path above, "none" and a failed JVM start included.
    Java::InstallMessagePump();
}

}  // namespace TolqApp
