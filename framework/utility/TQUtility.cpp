/*
 * Implements the static helpers for language codes, text formats, randomness, scene objects and 2D
 * geometry. They are independent of each other except for a few chains: IsChinese hands the
 * platform's language to IsChineseCode, GetRandomSeed seeds the generator in RandomIndex, and
 * Angle and GetTargetAngle both rest on unsignedAngle. That generator is the only state kept
 * between calls, and a mutex guards it.
 */
#include "framework/utility/TQUtility.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageIO.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace Tolq {

using Engine::Vector3;

namespace {

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char can
               // hold, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Keeps the last two decimal digits: 7 gives "07" and 123 gives "23". v must not be negative, or
// the characters would fall below '0'.
void twoDigits(std::string& out, int v) {
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Vector3.Angle semantics: 0 for a degenerate vector, the dot product clamped against rounding.
float unsignedAngle(const Vector3& a, const Vector3& b) {
    // One square root of the product of both squared lengths gives the product of the lengths.
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    const float cosine = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * Engine::kRad2Deg;
}

}  // namespace

bool TQUtility::IsChineseCode(std::string_view code) {
    // --lang may name the language instead of giving a locale code, as the game's own language
    // code does ("Chinese", "ChineseSimplified", "ChineseTraditional").
    if (equalsNoCase(code, "Chinese") || equalsNoCase(code, "ChineseSimplified")) return true;
    // Drop ".UTF-8" and "@modifier" of POSIX locales; subtags are split on '-' or '_'.
    code = code.substr(0, code.find_first_of(".@"));
    // The parts are views into the caller's text, so nothing is copied. "zh_TW.UTF-8" has become
    // "zh_TW" here and splits into "zh" and "TW".
    std::vector<std::string_view> parts;
    while (!code.empty()) {
        const std::size_t cut = code.find_first_of("-_");
        parts.push_back(code.substr(0, cut));
        code = cut == std::string_view::npos ? std::string_view{} : code.substr(cut + 1);
    }
    // There are no parts when the code was empty or began with '.' or '@'. "ChineseTraditional"
    // also ends here, since its only part is not "zh".
    if (parts.empty() || !equalsNoCase(parts[0], "zh")) return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // A script subtag decides; otherwise the traditional-script regions do.
        if (equalsNoCase(parts[i], "Hans")) return true;
        if (equalsNoCase(parts[i], "Hant")) return false;
    }
    // A second pass, so that a script wins over a region wherever it stands: "zh-Hans-HK" has
    // already returned true, while "zh-HK" returns false here.
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (equalsNoCase(parts[i], "TW") || equalsNoCase(parts[i], "HK") ||
            equalsNoCase(parts[i], "MO"))
            return false;
    // Reached by a bare "zh" and by codes such as "zh-CN".
    return true;
}

bool TQUtility::IsChinese() {
    return IsChineseCode(Engine::Platform::SystemLanguage());
}

// Example: 3725 gives "01:02:05" with hours and "02:05" without.
std::string TQUtility::TimeToString(int time, bool isHour) {
    // A countdown past its end shows zeros rather than negative fields.
    const int t = std::max(time, 0);
    std::string out;
    out.reserve(8);
    if (isHour) {
        twoDigits(out, t / 3600 % 24);
        out.push_back(':');
    }
    twoDigits(out, t / 60 % 60);
    out.push_back(':');
    twoDigits(out, t % 60);
    return out;
}

std::string TQUtility::ColorToHex(const Engine::Color& color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(8);
    for (float channel : {color.r, color.g, color.b, color.a}) {
        // Clamped so the text always reads back through HexToColor; halves go to even. NaN
        // passes std::clamp unchanged and would index outside the digits, so it reads as 0.
        const float c = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
        // The value lies in 0..255, so both halves index the sixteen digits. For 0.5, 127.5 rounds
        // to 128, which is written as "80".
        const int v = static_cast<int>(std::nearbyint(c * 255.0f));
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
    return out;
}

Engine::Color TQUtility::HexToColor(std::string_view hex) {
    std::string_view digits = hex;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // Quotes the text as the caller passed it, including any '#' and the part that is cut off
    // below.
    auto bad = [&]() {
        return std::invalid_argument("TQUtility::HexToColor: \"" + std::string(hex) +
                                     "\" is not RRGGBBAA or RRGGBB hexadecimal");
    };
    // The pairs at characters 0-7; anything after them (a longer text) is not read.
    if (digits.size() > 8) digits = digits.substr(0, 8);
    if (digits.size() != 8 && digits.size() != 6) throw bad();
    // Alpha starts at 1, so six digits, which fill only three channels, give an opaque colour.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        const int hi = hexDigit(digits[2 * i]), lo = hexDigit(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) throw bad();
        // "80" becomes 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::int32_t TQUtility::GetTimeStamp() {
    using namespace std::chrono;
    // Read once, so that the whole seconds and the fraction added back below belong to the same
    // instant.
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // The local wall-clock reading counted as if it were UTC: seconds from a zone-less 1970.
    const double wall = static_cast<double>(timegm(&local) - m_datatime) +
                        duration<double>(now - system_clock::from_time_t(secs)).count();
    // Rounds to the nearest second rather than cutting off: a wall clock at 10.7 seconds gives 11.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(std::nearbyint(wall)));
}

std::int32_t TQUtility::GetRandomSeed() {
    unsigned char bytes[4];
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on from what it already
    // has.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else {
            std::random_device device;  // getrandom unavailable: the library's own source
            const unsigned v = device();
            // Fills only the bytes still missing, starting with the lowest byte of v.
            for (std::size_t i = got; i < sizeof bytes; ++i)
                bytes[i] = static_cast<unsigned char>(v >> (8 * (i - got)));
            got = sizeof bytes;
        }
    }
    // Widened before shifting, so the top byte does not shift into the sign bit of an int. Bytes
    // 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    const std::uint32_t v = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                            std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(v);
}

// The distribution includes both ends, hence n - 1. With n = 0 that would wrap to the largest
// size_t, which is why the list helpers return before calling this on an empty list.
std::size_t TQUtility::RandomIndex(std::size_t n) {
    static std::mutex lock;
    static std::mt19937 generator(static_cast<std::uint32_t>(GetRandomSeed()));
    // Each draw changes the generator, so concurrent callers must take turns.
    std::lock_guard guard(lock);
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(generator);
}

bool TQUtility::IsWifi() {
    return Engine::Platform::IsReachableViaLocalArea();
}

bool TQUtility::isFileExists(const std::string& path) {
    return Engine::Platform::FileExists(path);
}

bool TQUtility::SaveJPG(const std::string& path, const Engine::Texture2D* texture) {
    if (!texture) {
        Log::Error(Cat("TQUtility::SaveJPG: no texture to write to ", path));
        return false;
    }
    std::string error;
    if (Engine::ImageIO::SaveJPG(*texture, path, 100, &error)) return true;
    Log::Error(Cat("TQUtility::SaveJPG: could not write ", path, ": ", error));
    return false;
}

Engine::GameObject* TQUtility::GetTopObject(std::string_view name) {
    std::vector<Engine::GameObject*> roots;
    Engine::SceneManager::GetRootGameObjects(roots);
    for (Engine::GameObject* go : roots)
        if (go && go->name() == name) return go;
    return nullptr;
}

void TQUtility::DestroyChildren(Engine::Transform* node) {
    if (!node) return;
    // Tests before decrementing, so the unsigned index never wraps: three children give 2, 1, 0
    // and none skips the body. Going down keeps the remaining indices valid if a child leaves the
    // list.
    for (std::size_t i = node->childCount(); i-- > 0;)
        Engine::GameObject::Destroy(node->GetChild(i)->gameObject());
}

void TQUtility::ResetLocalTransform(Engine::Transform* node) {
    if (!node) return;
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    node->SetLocalScale({1, 1, 1});
}

int TQUtility::InputDown() {
    if (Engine::Input::touchCount() <= 0) return -1;
    const Engine::Touch& touch = Engine::Input::GetTouch(0);
    // A finger that stays down has another phase in later frames, so a press is reported only as
    // it begins.
    return touch.phase == Engine::TouchPhase::Began ? touch.fingerId : -1;
}

bool TQUtility::IsPointerOverUI(int fingerId) {
    const Engine::EventSystem* events = Engine::EventSystem::current();
    return events && events->IsPointerOverGameObject(fingerId);
}

// A three-way result, so a sort predicate has to test for < 0; used directly as a bool, 1 and -1
// would both count as true.
int TQUtility::RenederSorting(const Engine::SpriteRenderer* a, const Engine::SpriteRenderer* b) {
    // Two nulls give 1 - 1 = 0, a null a gives 1 and a null b gives -1.
    if (!a || !b) return (a ? 0 : 1) - (b ? 0 : 1);
    if (a->sortingLayerID() != b->sortingLayerID())
        return a->sortingLayerID() < b->sortingLayerID() ? -1 : 1;
    if (a->sortingOrder() != b->sortingOrder())
        return a->sortingOrder() < b->sortingOrder() ? -1 : 1;
    const float za = a->transform()->position().z, zb = b->transform()->position().z;
    return za < zb ? -1 : (zb < za ? 1 : 0);
}

// Turning (2, 0) by a quarter turn about (1, 0): dx = 1 and dy = 0, with c about 0 and s = 1, give
// (1, 1).
Vector3 TQUtility::RotatePos(float radians, const Vector3& org, const Vector3& rotate) {
    const float c = std::cos(radians), s = std::sin(radians);
    const float dx = org.x - rotate.x, dy = org.y - rotate.y;
    return {rotate.x + dx * c - dy * s, rotate.y + dx * s + dy * c, org.z};
}

// Gives 0 when either point coincides with cen, because the vector from it has no direction.
float TQUtility::Angle(const Vector3& cen, const Vector3& first, const Vector3& second) {
    return unsignedAngle(first - cen, second - cen);
}

Engine::Quaternion TQUtility::GetTargetAngle(const Vector3& curPos, const Vector3& targetPos) {
    const Vector3 dir = targetPos - curPos;
    float angle = unsignedAngle({0, 1, 0}, {dir.x, dir.y, 0});
    // Positive angles turn up towards negative x, so a target on the right needs a negative one:
    // from (0, 0) to (1, 0) the 90 becomes -90. Targets straight above or below keep 0 or 180, and
    // equal positions give 0.
    if (targetPos.x > curPos.x) angle = -angle;
    return Engine::AngleAxisDegrees(angle, {0, 0, 1});
}

int TQUtility::Abs(int num) {
    // Checked before negating, since signed overflow is undefined behaviour.
    if (num == INT_MIN) throw std::overflow_error("TQUtility::Abs: -2147483648 has no int result");
    return num < 0 ? -num : num;
}

}  // namespace Tolq
