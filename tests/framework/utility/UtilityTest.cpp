// The static toolbox, mostly as tables of cases.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "framework/utility/TQUtility.h"
#include "support/EngineFixture.h"

using namespace Tolq;
using Engine::Color;
using Engine::Vector3;

namespace {

// One number of seconds is formatted two ways, the flag deciding whether the hours are shown: 3725
// s is 1 h 2 min 5 s, so "01:02:05" with hours and "02:05" without.
TEST(TQUtility, TimeToString) {
    struct Case {
        int time;
        bool isHour;
        const char* text;
    };
    // Units above the largest one shown are cut off, not carried into it. 25 h 61 s is 90061 s;
    // less one day of 86400 s it leaves 3661 s, hence "01:01:01". INT_MAX holds 24855 whole days
    // and 11647 s, which is 3 h 14 min 7 s.
    for (const Case& c : {
             Case{3725, true, "01:02:05"},
             Case{3725, false, "02:05"},
             Case{25 * 3600 + 61, true, "01:01:01"},  // whole days dropped
             Case{2 * 3600 + 5, false, "00:05"},      // whole hours dropped
             Case{0, true, "00:00:00"},
             Case{59, false, "00:59"},
             Case{23 * 3600 + 59 * 60 + 59, true, "23:59:59"},
             Case{-5, true, "00:00:00"},  // a countdown past its end
             Case{INT_MAX, true, "03:14:07"},
         })
        EXPECT_EQ(TQUtility::TimeToString(c.time, c.isHour), c.text) << c.time << " " << c.isHour;
}

TEST(TQUtility, ColourTexts) {
    struct Case {
        Color color;
        const char* hex;
    };
    // Channels are written in the order red, green, blue, alpha, two upper-case digits each. A
    // channel is scaled by 255, so 0.2 becomes 51, which is 33 in hex.
    for (const Case& c : {
             Case{Color(1, 1, 1, 1), "FFFFFFFF"},
             Case{Color(1, 0, 0, 0.5f), "FF000080"},  // 127.5: half to even gives 128
             Case{Color(0, 0, 0, 0), "00000000"},
             Case{Color(2, -1, 0.2f, 1), "FF0033FF"},          // out of range channels clamp
             Case{Color(std::nanf(""), 1, 1, 1), "00FFFFFF"},  // not a number reads as 0
         })
        EXPECT_EQ(TQUtility::ColorToHex(c.color), c.hex);

    // The way back gives 128/255, not the 0.5 that produced "80" above: a colour that falls
    // between two byte values does not survive the trip through text.
    const Color half = TQUtility::HexToColor("FF000080");
    EXPECT_EQ(half, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(TQUtility::HexToColor("#00ff00"), Color(0, 1, 0, 1)) << "six digits: opaque";
    // Text to colour to text has to be exact, since each byte divided by 255 must round back to
    // itself. Strings with a different value in each channel would also show two channels being
    // swapped.
    for (const char* hex : {"12345678", "00000000", "FFFFFFFF", "0A0B0C0D"})
        EXPECT_EQ(TQUtility::ColorToHex(TQUtility::HexToColor(hex)), hex);
    // Only the first eight digits are read.
    EXPECT_EQ(TQUtility::HexToColor("FF0000800"), half);
    EXPECT_EQ(TQUtility::HexToColor("#FF000080 trailing words"), half);
    // Lengths other than six digits, or at least eight, are refused, seven included. A bad
    // character counts when it stands among the first eight: the G of "FF0000G0FF" is the seventh,
    // and the blanks in "FF 00 00" are not digits.
    for (const char* bad : {"", "FF00", "FF00008", "GG000000", "#", "FF 00 00", "FF0000G0FF"})
        EXPECT_THROW(TQUtility::HexToColor(bad), std::invalid_argument) << bad;

    EXPECT_TRUE(TQUtility::EqualColor32({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_FALSE(TQUtility::EqualColor32({1, 2, 3, 4}, {1, 2, 3, 5}));
}

TEST(TQUtility, ChineseLanguageCodes) {
    struct Case {
        const char* code;
        bool chinese;
    };
    // True means simplified Chinese only. Case is ignored, "_" separates like "-", and the script
    // wins over the region: "zh-Hans-HK" is accepted though "zh-HK" is not. "zhx" shows that the
    // first two letters alone do not decide.
    for (const Case& c : {
             Case{"zh-CN", true},
             Case{"zh-Hans", true},
             Case{"zh", true},
             Case{"zh_CN.UTF-8", true},
             Case{"zh-Hans-HK", true},
             Case{"ZH-cn", true},
             Case{"zh-TW", false},
             Case{"zh-HK", false},
             Case{"zh-Hant", false},
             Case{"zh-MO", false},
             Case{"zh_TW.UTF-8", false},
             Case{"en-US", false},
             Case{"", false},
             Case{"zhx", false},
             Case{"Chinese", true},  // language names, as --lang may give them
             Case{"ChineseSimplified", true},
             Case{"chinesesimplified", true},
             Case{"ChineseTraditional", false},
             Case{"English", false},
         })
        EXPECT_EQ(TQUtility::IsChineseCode(c.code), c.chinese) << c.code;

    // IsChinese takes no argument and follows the platform's language. Setting it twice in one run
    // means that an answer kept from the first call would fail the second check.
    Engine::Platform::SetSystemLanguage("zh-CN");
    EXPECT_TRUE(TQUtility::IsChinese());
    Engine::Platform::SetSystemLanguage("zh-TW");
    EXPECT_FALSE(TQUtility::IsChinese());
    Engine::Platform::SetSystemLanguage("");
}

TEST(TQUtility, IntegerHelpers) {
    struct Case {
        int num, abs;
        bool odd;
    };
    // Negative odd numbers matter here because in C++ -3 % 2 is -1, so a test for a remainder of 1
    // would call -3 even.
    for (const Case& c : {Case{-3, 3, true}, Case{0, 0, false}, Case{4, 4, false}, Case{7, 7, true},
                          Case{INT_MAX, INT_MAX, true}, Case{-8, 8, false}}) {
        EXPECT_EQ(TQUtility::Abs(c.num), c.abs) << c.num;
        EXPECT_EQ(TQUtility::IsOdd(c.num), c.odd) << c.num;
    }
    EXPECT_TRUE(TQUtility::IsOdd(INT_MIN + 1));
    // The positive value of INT_MIN, 2147483648, does not fit an int, so Abs throws instead of
    // returning a wrong number.
    EXPECT_THROW(TQUtility::Abs(INT_MIN), std::overflow_error);
}

TEST(TQUtility, RandomPicks) {
    // The Delete form takes the picked element out of the caller's vector, so a second call on the
    // same one-element list meets the empty case and returns int's 0.
    std::vector<int> one{42};
    EXPECT_EQ(TQUtility::GetRandomItemFromListDelete(one), 42);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(TQUtility::GetRandomItemFromListDelete(one), 0) << "empty list: empty value";
    EXPECT_EQ(TQUtility::GetRandomItemFromList(std::vector<std::string>{}), "");

    const std::vector<int> four{1, 2, 3, 4};
    std::set<int> seen;
    // With even odds a given element is missed 400 times with chance (3/4)^400, about 1 in 10^50,
    // so this check does not fail by bad luck.
    for (int i = 0; i < 400; ++i) seen.insert(TQUtility::GetRandomItemFromList(four));
    EXPECT_EQ(seen.size(), 4u) << "every element is reachable";

    std::vector<int> drain{1, 2, 3, 4, 5};
    std::multiset<int> taken;
    while (!drain.empty()) taken.insert(TQUtility::GetRandomItemFromListDelete(drain));
    // Comparing multisets ignores the random order but still catches an element returned twice or
    // lost.
    EXPECT_EQ(taken, (std::multiset<int>{1, 2, 3, 4, 5}));

    std::set<std::int32_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.insert(TQUtility::GetRandomSeed());
    // Eight random draws may by chance contain one repeat, so seven different seeds are enough.
    EXPECT_GE(seeds.size(), 7u);
}

TEST(TQUtility, TimeStampCountsLocalWallClockSeconds) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer getenv returned. Afterwards the
    // pointer serves only to tell a variable that was set from one that was not.
    const std::string saved = old ? old : "";
    // POSIX counts the offset westwards, so "-8" lies east of UTC. The C library takes the change
    // over at tzset.
    setenv("TZ", "CST-8", 1);  // eight hours east of UTC, no daylight saving
    tzset();
    const std::int64_t utc = std::time(nullptr);
    const std::int64_t stamp = TQUtility::GetTimeStamp();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The zone belongs to the whole process, so it is put back before the check, whatever the
    // result.
    tzset();
    // The two clocks are read one after the other, so a second may tick over in between: 28800 or
    // 28801 both pass.
    EXPECT_NEAR(static_cast<double>(stamp - utc), 8 * 3600, 1.0);
}

TEST(TQUtility, Geometry) {
    // The last argument is the pivot. The point lies at offset (1, 0) from it; a quarter turn
    // counter-clockwise makes that (0, 1), which gives (1, 2). Its z passes through untouched, so
    // that is compared exactly.
    const Vector3 p = TQUtility::RotatePos(Engine::kPi / 2, {2, 1, 7}, {1, 1, 0});
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_EQ(p.z, 7);

    struct AngleCase {
        Vector3 cen, first, second;
        float degrees;
    };
    // The angle is measured at the first point, between the directions to the other two. When one
    // of these has no length the result must be 0, not a NaN from dividing by zero.
    for (const AngleCase& c : {
             AngleCase{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 90},
             AngleCase{{1, 1, 0}, {2, 1, 0}, {0, 1, 0}, 180},
             AngleCase{{1, 1, 0}, {2, 1, 0}, {1, 0, 0}, 90},  // unsigned
             AngleCase{{0, 0, 0}, {3, 3, 0}, {5, 5, 0}, 0},
             AngleCase{{1, 1, 0}, {1, 1, 0}, {0, 5, 0}, 0},  // degenerate direction
         })
        EXPECT_NEAR(TQUtility::Angle(c.cen, c.first, c.second), c.degrees, 1e-3);

    struct TargetCase {
        Vector3 cur, target;
        float zDegrees;
    };
    for (const TargetCase& c : {
             TargetCase{{0, 0, 0}, {0, 5, 0}, 0},
             TargetCase{{1, 1, 0}, {2, 1, 0}, -90},   // to the right: negative
             TargetCase{{1, 1, 0}, {-3, 1, 0}, 90},   // to the left: positive
             TargetCase{{0, 0, 0}, {0, -2, 0}, 180},  // straight down
             TargetCase{{0, 0, 0}, {1, 1, 0}, -45},
         }) {
        const Engine::Quaternion q = TQUtility::GetTargetAngle(c.cur, c.target);
        // Both rotations are applied to the up vector and the results compared, since q and -q are
        // the same turn with different components. At -90 degrees up becomes (1, 0), pointing
        // right at the target.
        const Vector3 expected = Engine::AngleAxisDegrees(c.zDegrees, {0, 0, 1}) * Vector3(0, 1, 0);
        const Vector3 up = q * Vector3(0, 1, 0);
        EXPECT_NEAR(up.x, expected.x, 1e-4) << c.zDegrees;
        EXPECT_NEAR(up.y, expected.y, 1e-4) << c.zDegrees;
    }
}

TEST(TQUtility, DeviceFacts) {
    Engine::Platform::SetReachableViaLocalArea(true);
    EXPECT_TRUE(TQUtility::IsWifi());
    Engine::Platform::SetReachableViaLocalArea(false);
    EXPECT_FALSE(TQUtility::IsWifi());

    const auto file = std::filesystem::temp_directory_path() / "tq_utility_exists.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked for.
    std::ofstream(file) << "x";
    EXPECT_TRUE(TQUtility::isFileExists(file.string()));
    std::filesystem::remove(file);
    EXPECT_FALSE(TQUtility::isFileExists(file.string()));
}

// GoogleTest wants one fixture class per suite, so the tests that need the engine get a suite name
// of their own beside the plain TEST cases.
class TQUtilityScene : public TolqTest::EngineTest {};

// Records the order of destruction by object name. The log must be set before the object dies, and
// the vector must outlive it, because OnDestroy uses the pointer unchecked.
struct DestroyLog : Engine::Component {
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override { log->push_back(gameObject()->name()); }
};

TEST_F(TQUtilityScene, TopObjectsChildrenAndLocalTransforms) {
    auto* root = Engine::GameObject::Create("Root");
    auto* other = Engine::GameObject::Create("Other");
    EXPECT_EQ(TQUtility::GetTopObject("Other"), other);
    EXPECT_EQ(TQUtility::GetTopObject("Missing"), nullptr);

    std::vector<std::string> destroyed;
    for (const char* n : {"c0", "c1", "c2"})
        Engine::GameObject::Create(n, root)->AddComponent<DestroyLog>()->log = &destroyed;
    // The grandchild carries no DestroyLog, so it gives one child a subtree without adding a name
    // to the expected list.
    auto* grandChild = Engine::GameObject::Create("g", root->child(0));
    (void)grandChild;
    EXPECT_EQ(TQUtility::GetTopObject("c0"), nullptr) << "only root objects count";

    TQUtility::DestroyChildren(root->transform());
    EXPECT_EQ(root->childCount(), 3u) << "destroyed at the end of the frame";
    Frames(1);
    EXPECT_EQ(root->childCount(), 0u);
    // Children go from last to first.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c2", "c1", "c0"}));
    TQUtility::DestroyChildren(nullptr);

    Engine::Transform* t = other->transform();
    // Each part is moved off its default first, otherwise a reset that forgot one would still
    // pass.
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({0, 0, 30});
    t->SetLocalScale({2, 2, 2});
    TQUtility::ResetLocalTransform(t);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(t->localRotation(), Engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
}

TEST_F(TQUtilityScene, InputDownReportsOnlyATouchThatBeganThisFrame) {
    using Engine::Input;
    using Engine::SimulatedInput;
    SimulatedInput::DeclareTouchDevice();
    // Simulated touches are seen by the game only once BeginFrame has run, so each step queues its
    // events and then starts a frame.
    Input::BeginFrame();
    EXPECT_EQ(TQUtility::InputDown(), -1) << "no touch";

    SimulatedInput::TouchDown(3, {10, 20});
    Input::BeginFrame();
    // The result is the finger's id, not its index: the only touch gives 3.
    EXPECT_EQ(TQUtility::InputDown(), 3);
    SimulatedInput::TouchDown(5, {30, 40});
    Input::BeginFrame();
    EXPECT_EQ(TQUtility::InputDown(), -1)
        << "the first touch is held; a second finger does not count";
    SimulatedInput::TouchUp(3, {10, 20});
    SimulatedInput::TouchUp(5, {30, 40});
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_EQ(TQUtility::InputDown(), -1);

    EXPECT_FALSE(TQUtility::IsPointerOverUI(0)) << "no event system";
}

TEST_F(TQUtilityScene, RendererSortingByLayerThenOrderThenDepth) {
    Engine::SortingLayer::SetLayers({"Default", "TQUILayer", "Top"});
    // Makes one renderer on an object of its own. Depth comes from the object's z position, not
    // from the renderer.
    auto renderer = [](const char* layer, int order, float z) {
        auto* go = Engine::GameObject::Create(layer);
        go->transform()->SetPosition({0, 0, z});
        auto* r = go->AddComponent<Engine::SpriteRenderer>();
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    };
    struct Case {
        Engine::SpriteRenderer *a, *b;
        int sign;
    };
    auto* base = renderer("Default", 5, 0);
    // A negative result puts the first argument earlier. The keys are set against each other: in
    // the first case order (5 against -9) and depth (0 against -5) would both give 1, yet the
    // layer decides for -1. A smaller z sorts later.
    for (const Case& c : {
             Case{base, renderer("TQUILayer", -9, -5), -1},  // layer first
             Case{renderer("Top", 0, 0), renderer("TQUILayer", 9, 0), 1},
             Case{base, renderer("Default", 6, -5), -1},  // then order
             Case{base, renderer("Default", 5, -1), 1},   // then depth
             Case{base, renderer("Default", 5, 0), 0},
             Case{base, nullptr, -1},  // nulls last
             Case{nullptr, base, 1},
         }) {
        const int got = TQUtility::RenederSorting(c.a, c.b);
        // Only the sign is compared, so the size of the result is free: 7 counts as 1 and -3 as
        // -1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
    }
    // The layer list is static and outlives this test, so "Top" is taken out again.
    Engine::SortingLayer::SetLayers({"Default", "TQUILayer"});
}

TEST_F(TQUtilityScene, SaveJPGWritesAReadablePictureAndReportsFailures) {
    Engine::Texture2D tex(8, 4, "shot");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) tex.SetPixel(x, y, {200, 40, 40, 255});
    const auto file = std::filesystem::temp_directory_path() / "tq_utility_shot.jpg";
    // An older file at the path must be replaced; if the picture were appended, the first bytes
    // read below would be text.
    std::ofstream(file) << "old contents";
    ASSERT_TRUE(TQUtility::SaveJPG(file.string(), &tex));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8) << "JPEG start of image";
    auto back = Engine::Texture2D::Decode(bytes, file.string());
    EXPECT_EQ(back->width(), 8);
    // JPEG is lossy, so the red of 200 may come back a few steps off.
    EXPECT_NEAR(back->GetPixel(3, 2).r, 200, 6);
    std::filesystem::remove(file);

    // A plain file in the place of a folder makes the path impossible to open whatever rights the
    // user running the tests has.
    const auto notAFolder = std::filesystem::temp_directory_path() / "tq_utility_plain_file";
    std::ofstream(notAFolder) << "x";
    const std::string unwritable = (notAFolder / "shot.jpg").string();
    EXPECT_FALSE(TQUtility::SaveJPG(unwritable, &tex));
    EXPECT_TRUE(Logged(unwritable));
    std::filesystem::remove(notAFolder);
    // The picture was removed above, so this also shows that a null texture is refused before a
    // file is created.
    EXPECT_FALSE(TQUtility::SaveJPG(file.string(), nullptr));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
