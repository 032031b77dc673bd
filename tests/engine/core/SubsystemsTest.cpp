// The engine's one lifecycle list: start-up in registration order; reset and shutdown tear down
// objects, then (at shutdown) services, then subsystems, newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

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
    loop.Reset();
    EXPECT_EQ(g_log, (Log{"older made", "newer made", "object destroyed", "b.reset", "a.reset"}));
    EXPECT_EQ(Older::Existing(), older);  // services outlive a reset

    // A reset engine starts again; shutdown frees the services, newest first.
    g_log.clear();
    ASSERT_TRUE(loop.Startup(""));
    GameObject::Create("y")->AddComponent<Noisy>();
    loop.Shutdown();
    EXPECT_EQ(g_log, (Log{"a.start", "b.start", "object destroyed", "newer freed", "older freed",
                          "a.shutdown"}));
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
