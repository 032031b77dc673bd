#pragma once
// The framework's static toolbox: time texts, colours, randomness, 2D geometry, scene objects and
// device facts.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Tolq {

namespace Engine {
class GameObject;
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace Engine

class TQUtility {
public:
    // 1970-01-01 00:00:00 without a time zone, as seconds of the zone-less count GetTimeStamp
    // reads the local wall clock on.
    static constexpr std::int64_t m_datatime = 0;

    // The device language is Chinese or Simplified Chinese (Traditional Chinese is not).
    static bool IsChinese();
    // The same rule for a locale code such as "zh-CN", "zh_TW.UTF-8" or "zh-Hans-HK", or a
    // language name ("Chinese", "ChineseSimplified"; "ChineseTraditional" is not).
    static bool IsChineseCode(std::string_view code);

    // "HH:MM:SS" (hours modulo 24) or "MM:SS" (minutes modulo 60); negative times read as 0.
    static std::string TimeToString(int time, bool isHour);

    // "RRGGBBAA", upper case; channels are clamped to 0..1 and rounded half to even.
    static std::string ColorToHex(const Engine::Color& color);
    // From "RRGGBBAA" or "RRGGBB" (opaque), with or without a leading '#'; of a longer text only
    // the first eight digits are read. Anything else throws std::invalid_argument naming the text.
    static Engine::Color HexToColor(std::string_view hex);
    static bool EqualColor32(const Engine::Color32& a, const Engine::Color32& b) { return a == b; }

    // Whole seconds from 1970-01-01 00:00:00 to the local wall-clock time now.
    static std::int32_t GetTimeStamp();
    // 4 bytes of the system's cryptographic random source, little-endian.
    static std::int32_t GetRandomSeed();

    // A uniformly chosen element, or T{} for an empty list.
    template <class T>
    static T GetRandomItemFromList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[RandomIndex(list.size())];
    }
    // The same, and the element leaves the list (the others keep their order).
    template <class T>
    static T GetRandomItemFromListDelete(std::vector<T>& list) {
        if (list.empty()) return T{};
        const std::size_t i = RandomIndex(list.size());
        T item = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return item;
    }
    // A uniform index below n (n > 0), from a generator seeded once by GetRandomSeed.
    static std::size_t RandomIndex(std::size_t n);

    // The internet is reached through a local network (Wi-Fi or cable).
    static bool IsWifi();
    static bool isFileExists(const std::string& path);
    // JPEG at quality 100, replacing any file at path (atomically). On failure logs an error
    // naming the path and returns false.
    static bool SaveJPG(const std::string& path, const Engine::Texture2D* texture);

    // The first root object of the active scene with that name, or nullptr.
    static Engine::GameObject* GetTopObject(std::string_view name);
    // Destroys every child of node, last child first (at the end of the frame, like Destroy).
    static void DestroyChildren(Engine::Transform* node);
    static void ResetLocalTransform(Engine::Transform* node);

    // The finger id of the first touch when it began in this frame, else -1.
    static int InputDown();
    // Whether the event system reports that pointer (finger id; -1 the mouse) over a UI element;
    // false when there is no event system.
    static bool IsPointerOverUI(int fingerId);

    // Renderer order: sorting layer id, then sorting order, then world z, each ascending
    // (negative, 0 or positive). Null renderers sort last.
    static int RenederSorting(const Engine::SpriteRenderer* a, const Engine::SpriteRenderer* b);

    // org rotated counter-clockwise by radians about rotate, in the x-y plane (z is kept).
    static Engine::Vector3 RotatePos(float radians, const Engine::Vector3& org,
                                     const Engine::Vector3& rotate);
    // The unsigned angle in degrees between first - cen and second - cen.
    static float Angle(const Engine::Vector3& cen, const Engine::Vector3& first,
                       const Engine::Vector3& second);
    // A rotation about the depth axis turning up (0, 1) towards targetPos - curPos.
    static Engine::Quaternion GetTargetAngle(const Engine::Vector3& curPos,
                                             const Engine::Vector3& targetPos);

    // std::overflow_error for the one int without a positive counterpart.
    static int Abs(int num);
    static bool IsOdd(int num) { return (num & 1) != 0; }
};

}  // namespace Tolq
