// The engine's one lifecycle list: start-up in registration order; reset and shutdown tear down
// objects, then (at shutdown) services, then subsystems, newest first.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {
std::vector<std::string> g_log;

void Say(const char* what) {
    g_log.emplace_back(what);
}
void AStart() {
    Say("a.start");
}
void AReset() {
    Say("a.reset");
}
void AShutdown() {
    Say("a.shutdown");
}
void BStart() {
    Say("b.start");
}
void BReset() {
    Say("b.reset");
}
TOLQ_SUBSYSTEM("test a", &AStart, &AReset, &AShutdown);
TOLQ_SUBSYSTEM("test b", &BStart, &BReset, nullptr);

struct Older : TQSingleton<Older> {
    Older() { Say("older made"); }
    ~Older() { Say("older freed"); }
};
struct Newer : TQSingleton<Newer> {
    Newer() { Say("newer made"); }
    ~Newer() { Say("newer freed"); }
};

class Noisy : public Component {
public:
    void OnDestroy() override { Say("object destroyed"); }
};

// A cached resource, as a decoded sound or a texture is one.
struct Cached {
    static constexpr std::array<std::string_view, 1> kExtensions{".json"};
    static std::shared_ptr<Cached> LoadFromFile(const std::string&, const std::filesystem::path&) {
        return std::make_shared<Cached>();
    }
    ~Cached() { Say("resource freed"); }
};

using Log = std::vector<std::string>;
}  // namespace

TEST(Subsystems, StartInOrderAndTearDownObjectsServicesThenSubsystemsNewestFirst) {
    Older::ResetSP();
    Newer::ResetSP();
    auto& loop = EngineLoop::Get();
    loop.Reset();
    g_log.clear();
    ASSERT_TRUE(loop.Startup(""));
    EXPECT_EQ(g_log, (Log{"a.start", "b.start"}));

    g_log.clear();
    GameObject::Create("x")->AddComponent<Noisy>();
    Older* older = Older::SP();
    Newer::SP();
    EXPECT_EQ(Older::SP(), older);
    loop.Frame(0.5f);
    ASSERT_GT(Time::frameCount(), 0);
    loop.Reset();
    EXPECT_EQ(g_log, (Log{"older made", "newer made", "object destroyed", "b.reset", "a.reset"}));
    EXPECT_EQ(Older::Existing(), older);  // services outlive a reset
    EXPECT_EQ(Time::time(), 0.0);         // and the clock starts again
    EXPECT_EQ(Time::frameCount(), 0);

    // A reset engine starts again; shutdown frees the services, newest first.
    g_log.clear();
    ASSERT_TRUE(loop.Startup(""));
    GameObject::Create("y")->AddComponent<Noisy>();
    ASSERT_TRUE(Resources::Load<Cached>("Configs/LevelCfg"));
    loop.Shutdown();
    // The cache empties before the subsystems, whose devices hold what resources point into.
    EXPECT_EQ(g_log, (Log{"a.start", "b.start", "object destroyed", "newer freed", "older freed",
                          "resource freed", "a.shutdown"}));
    EXPECT_EQ(Older::Existing(), nullptr);
    loop.Reset();
}

TEST(Subsystems, AServiceFreedByHandIsMadeAgainOnNextUse) {
    EngineLoop::Get().Reset();
    g_log.clear();
    Older::SP();
    Older::ResetSP();
    EXPECT_EQ(Older::Existing(), nullptr);
    Older::SP();
    EngineLoop::Get().Shutdown();
    EXPECT_EQ(g_log, (Log{"older made", "older freed", "older made", "older freed", "a.shutdown"}));
    EngineLoop::Get().Reset();
}
