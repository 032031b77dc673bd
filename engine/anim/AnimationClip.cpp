/*
 * Turns clip JSON into curves and events, and samples the curves at a given time. LoadFromFile
 * parses a file and hands the document to FromJson, which reads the entries through one Reader, so
 * what they reject ends in an AnimDataError naming the source and the place. Key data lies in flat
 * arrays with dims floats per key. KeyAt and Evaluate search those arrays by time and rely on the
 * key order that ReadCurve enforces.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/render/Sprite.h"

namespace Tolq::Engine {

using Json = nlohmann::json;

namespace {

// Ties a JSON property name to its enum value and to the floats stored per key. Sprite has 0
// because its keys go into the curve's sprites list instead of values.
struct Names {
    AnimProperty property;
    std::string_view name;
    int dims;
};
constexpr Names kProperties[] = {
    {AnimProperty::LocalPosition, "localPosition", 3},
    {AnimProperty::LocalScale, "localScale", 3},
    {AnimProperty::Rotation, "rotation", 1},
    {AnimProperty::Color, "color", 4},
    {AnimProperty::Alpha, "alpha", 1},
    {AnimProperty::Active, "active", 1},
    {AnimProperty::Sprite, "sprite", 0},
};

// Checks JSON values and converts them, throwing at the first bad one. The where strings grow on
// the way down, so a message can point at a spot such as curves[0] (color): keys[2].t.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}
    // Callers rely on this not returning: right after a failed check they would otherwise
    // dereference an end iterator or read a value of the wrong type.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw AnimDataError({source_, "", where}, what, source_ + ": " + where + ": " + what);
    }
    float Number(const Json& j, const std::string& where) const {
        if (!j.is_number()) Fail(where, std::string("expected a number, got ") + j.type_name());
        const float v = j.get<float>();
        // Tested after narrowing, because 1e39 fits a double but not a float, and an infinite key
        // would spoil the interpolation on both sides of it.
        if (!std::isfinite(v)) Fail(where, "the number is not finite");
        return v;
    }
    void Numbers(const Json& j, int dims, float* out, const std::string& where) const {
        // One-value properties accept a bare 5 as well as [5]; wider ones need an array of exactly
        // dims numbers.
        if (dims == 1 && j.is_number()) {
            out[0] = Number(j, where);
            return;
        }
        if (!j.is_array() || static_cast<int>(j.size()) != dims)
            Fail(where, dims == 1 ? "expected a number"
                                  : "expected an array of " + std::to_string(dims) + " numbers");
        for (int i = 0; i < dims; ++i) out[i] = Number(j[static_cast<std::size_t>(i)], where);
    }
    // Fills all four channels. Strings are scaled from bytes, so #FF8000 gives about 1, 0.502, 0,
    // 1, while array numbers are taken as written, with no clamp to 0..1.
    void Colour(const Json& j, float* out, const std::string& where) const {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (!s.empty() && s[0] == '#') s.erase(0, 1);
            if (s.size() != 6 && s.size() != 8)
                Fail(where, "a colour string is #RRGGBB or #RRGGBBAA");
            // Alpha starts at 255, so a six-digit string, which fills three entries, comes out
            // opaque.
            unsigned v[4] = {0, 0, 0, 255};
            for (std::size_t i = 0; i < s.size() / 2; ++i) {
                auto r = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, v[i], 16);
                // from_chars stops at the first non-hex character without an error, so "F?" would
                // read as 15; comparing the end pointer catches that.
                if (r.ec != std::errc() || r.ptr != s.data() + 2 * i + 2)
                    Fail(where, "bad hexadecimal in colour '" + s + "'");
            }
            for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(v[i]) / 255.0f;
            return;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            Fail(where, "expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
        for (std::size_t i = 0; i < j.size(); ++i) out[i] = Number(j[i], where);
        if (j.size() == 3) out[3] = 1;
    }
    const std::string& source() const { return source_; }

private:
    std::string source_;
};

// Gives keys without tangents the slope between their two neighbours: times 0, 1, 3 with values 0,
// 2, 6 give the middle key (6 - 0) / 3 = 2. The first and last keys get 0 and so stay flat. Both
// tangent arrays must already hold n * dims floats, and given one flag per key.
void AutoTangents(AnimCurve& c, const std::vector<bool>& given) {
    const std::size_t n = c.times.size();
    const auto d = static_cast<std::size_t>(c.dims);
    for (std::size_t k = 0; k < n; ++k) {
        if (given[k]) continue;
        for (std::size_t i = 0; i < d; ++i) {
            float m = 0;
            if (k > 0 && k + 1 < n) {
                const float dt = c.times[k + 1] - c.times[k - 1];
                // Keys may share a time, so three at one instant make dt 0; the slope then stays 0
                // instead of dividing by zero.
                if (dt > 0) m = (c.values[(k + 1) * d + i] - c.values[(k - 1) * d + i]) / dt;
            }
            c.inTangents[k * d + i] = c.outTangents[k * d + i] = m;
        }
    }
}

// Reads one curve, where key k owns the dims floats starting at values[k * dims]. At least one key
// is required, which lets FromJson call times.back() without a check. Tangent arrays are filled
// only for Curve interpolation and stay empty otherwise.
AnimCurve ReadCurve(const Json& jc, const std::string& where, const Reader& r) {
    if (!jc.is_object()) r.Fail(where, "expected an object");
    AnimCurve c;
    if (auto it = jc.find("path"); it != jc.end() && !it->is_null()) {
        if (!it->is_string()) r.Fail(where, "'path' is not a string");
        c.path = it->get<std::string>();
    }
    auto prop = jc.find("property");
    if (prop == jc.end() || !prop->is_string()) r.Fail(where, "missing 'property'");
    const Names* found = nullptr;
    for (auto& p : kProperties)
        if (p.name == prop->get<std::string>()) found = &p;
    if (!found) {
        r.Fail(where, "unknown property '" + prop->get<std::string>() +
                          "' (localPosition, localScale, rotation, color, alpha, active, sprite)");
    }
    c.property = found->property;
    c.dims = found->dims;
    // From here on messages also name the property and any path, as in curves[0] (color of
    // 'Body').
    const std::string here = where + " (" + std::string(found->name) +
                             (c.path.empty() ? "" : " of '" + c.path + "'") + ")";
    if (auto it = jc.find("interpolation"); it != jc.end()) {
        // A value that is not a string becomes an empty one, which matches no mode and reaches the
        // Fail below.
        const std::string s = it->is_string() ? it->get<std::string>() : "";
        if (s == "linear")
            c.interpolation = AnimInterpolation::Linear;
        else if (s == "step")
            c.interpolation = AnimInterpolation::Step;
        else if (s == "curve")
            c.interpolation = AnimInterpolation::Curve;
        else
            r.Fail(here, "interpolation is one of linear, step, curve");
    }
    // There is nothing halfway between two flags or two sprites, so Step overrides what the file
    // asked for. This has to come before the key loop, which would otherwise collect tangents for
    // them.
    if (c.property == AnimProperty::Active || c.property == AnimProperty::Sprite)
        c.interpolation = AnimInterpolation::Step;
    auto keys = jc.find("keys");
    if (keys == jc.end() || !keys->is_array() || keys->empty())
        r.Fail(here, "needs a non-empty 'keys' array");
    const auto d = static_cast<std::size_t>(c.dims);
    std::vector<bool> tangentsGiven;
    for (std::size_t k = 0; k < keys->size(); ++k) {
        const Json& jk = (*keys)[k];
        const std::string kw = here + ": keys[" + std::to_string(k) + "]";
        if (!jk.is_object() || !jk.contains("t") || !jk.contains("v"))
            r.Fail(kw, "a key is {\"t\": seconds, \"v\": value}");
        const float t = r.Number(jk["t"], kw + ".t");
        if (t < 0) r.Fail(kw, "time is negative");
        // KeyAt's binary search needs this order. Equal times pass, so two keys at t = 1 in the
        // middle of a curve make an instant jump.
        if (!c.times.empty() && t < c.times.back()) r.Fail(kw, "keys are not in time order");
        c.times.push_back(t);
        const Json& v = jk["v"];
        float buf[4] = {0, 0, 0, 0};
        switch (c.property) {
            case AnimProperty::Active:
                if (!v.is_boolean()) r.Fail(kw, "expected true or false");
                buf[0] = v.get<bool>() ? 1.0f : 0.0f;
                break;
            case AnimProperty::Sprite: {
                if (!v.is_string()) r.Fail(kw, "expected a sprite resource path");
                std::shared_ptr<Sprite> s;
                try {
                    s = Sprite::LoadResource(v.get<std::string>());
                } catch (const std::exception& e) {
                    // Rethrown with the key's place, so the message leads to the clip entry that
                    // asked for the sprite.
                    r.Fail(kw, e.what());
                }
                if (!s) r.Fail(kw, "no sprite '" + v.get<std::string>() + "'");
                c.sprites.push_back(std::move(s));
                break;
            }
            case AnimProperty::Color:
                r.Colour(v, buf, kw);
                break;
            default:
                r.Numbers(v, c.dims, buf, kw);
                break;
        }
        // For a sprite d is 0, so nothing is appended and only times and sprites grow.
        c.values.insert(c.values.end(), buf, buf + d);
        if (c.interpolation == AnimInterpolation::Curve) {
            const bool hasIn = jk.contains("in"), hasOut = jk.contains("out");
            float in[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
            if (hasIn) r.Numbers(jk["in"], c.dims, in, kw + ".in");
            if (hasOut) r.Numbers(jk["out"], c.dims, out, kw + ".out");
            // A lone tangent serves both sides, which keeps the slope continuous through the key.
            // Giving two different ones makes a corner.
            if (hasIn && !hasOut) std::copy(in, in + d, out);
            if (hasOut && !hasIn) std::copy(out, out + d, in);
            c.inTangents.insert(c.inTangents.end(), in, in + d);
            c.outTangents.insert(c.outTangents.end(), out, out + d);
            tangentsGiven.push_back(hasIn || hasOut);
        }
    }
    // Runs after the loop because a key's slope depends on the key that follows it.
    if (c.interpolation == AnimInterpolation::Curve) AutoTangents(c, tangentsGiven);
    return c;
}

// Reads a time, the method to call and an optional argument. The argument kinds are tested one
// after another and counted, so an event with both 'int' and 'float' is refused rather than the
// later one quietly replacing the first.
AnimEvent ReadEvent(const Json& je, const std::string& where, const Reader& r) {
    if (!je.is_object()) r.Fail(where, "expected an object");
    AnimEvent e;
    if (!je.contains("time")) r.Fail(where, "missing 'time'");
    e.time = r.Number(je["time"], where + ".time");
    if (e.time < 0) r.Fail(where, "time is negative");
    auto fn = je.find("function");
    if (fn == je.end() || !fn->is_string() || fn->get<std::string>().empty())
        r.Fail(where, "missing 'function' (the method to call)");
    e.function = fn->get<std::string>();
    int args = 0;
    if (auto it = je.find("string"); it != je.end()) {
        if (!it->is_string()) r.Fail(where, "'string' is not a string");
        e.argument = it->get<std::string>();
        ++args;
    }
    if (auto it = je.find("int"); it != je.end()) {
        // A value written as 2.0 fails here, since the JSON library types it as floating point.
        if (!it->is_number_integer()) r.Fail(where, "'int' is not an integer");
        e.argument = it->get<std::int32_t>();
        ++args;
    }
    if (auto it = je.find("float"); it != je.end()) {
        e.argument = r.Number(*it, where + ".float");
        ++args;
    }
    if (auto it = je.find("bool"); it != je.end()) {
        if (!it->is_boolean()) r.Fail(where, "'bool' is not true or false");
        e.argument = it->get<bool>();
        ++args;
    }
    if (args > 1) r.Fail(where, "an event takes one argument at most");
    return e;
}

}  // namespace

// Finds the last key at or before t, or 0 when t precedes them all. With times 0, 1, 1, 2, both t
// = 1 and t = 1.5 give index 2, the later of the equal keys. An empty curve also gives 0, so check
// for keys before indexing with the result.
std::size_t AnimCurve::KeyAt(float t) const {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

// Writes dims floats to out, which the caller must size for them. Outside the key range the end
// values hold instead of being extrapolated. With no keys, or for a sprite curve, out is left
// untouched.
void AnimCurve::Evaluate(float t, float* out) const {
    const auto d = static_cast<std::size_t>(dims);
    const std::size_t n = times.size();
    if (n == 0 || d == 0) return;
    if (t <= times.front() || n == 1) {
        std::copy_n(values.begin(), d, out);
        return;
    }
    if (t >= times.back()) {
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>((n - 1) * d), d, out);
        return;
    }
    // The returns above leave t strictly between the first and last times, so key k + 1 exists and
    // the reads through b stay in range.
    const std::size_t k = KeyAt(t);
    const float* a = &values[k * d];
    if (interpolation == AnimInterpolation::Step) {
        std::copy_n(a, d, out);
        return;
    }
    const float* b = &values[(k + 1) * d];
    const float span = times[k + 1] - times[k];
    // Fraction of the way from key k to the next: keys at 1 and 3 with t = 1.5 give 0.25.
    const float u = span > 0 ? (t - times[k]) / span : 1.0f;
    if (interpolation == AnimInterpolation::Linear) {
        for (std::size_t i = 0; i < d; ++i) out[i] = a[i] + (b[i] - a[i]) * u;
        return;
    }
    // Cubic Hermite between the two keys with the out tangent of the first and the in tangent
    // of the second (units per second).
    const float u2 = u * u, u3 = u2 * u;
    // At u = 0 only h00 is nonzero and at u = 1 only h01, so the curve passes through both keys.
    // Multiplying by span turns per-second slopes into slopes over u: two keys of value 0 set 2
    // seconds apart, with out tangent 1 and in tangent 0, read 0.125 * 2 * 1 = 0.25 halfway.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                h11 = u3 - u2;
    for (std::size_t i = 0; i < d; ++i)
        out[i] = h00 * a[i] + h10 * span * outTangents[k * d + i] + h01 * b[i] +
                 h11 * span * inTangents[(k + 1) * d + i];
}

// Builds a clip from parsed JSON; a failed check throws, so a half-read clip is not returned.
// Name, loop, curves, events and length may each be absent, and a name in the document replaces
// the one passed in.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& doc, const std::string& source,
                                                       std::string name) {
    Reader r(source);
    if (!doc.is_object()) r.Fail("clip", "expected a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::move(name);
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) r.Fail("name", "not a string");
        clip->name_ = it->get<std::string>();
    }
    if (auto it = doc.find("loop"); it != doc.end()) {
        if (!it->is_boolean()) r.Fail("loop", "expected true or false");
        clip->loop_ = it->get<bool>();
    }
    // Gathers the latest key or event time as the default length: curves ending at 0.5 and 0.8
    // with an event at 1 make a clip of 1 second.
    float end = 0;
    if (auto it = doc.find("curves"); it != doc.end()) {
        if (!it->is_array()) r.Fail("curves", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            clip->curves_.push_back(ReadCurve((*it)[i], "curves[" + std::to_string(i) + "]", r));
            end = std::max(end, clip->curves_.back().times.back());
        }
    }
    if (auto it = doc.find("events"); it != doc.end()) {
        if (!it->is_array()) r.Fail("events", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            clip->events_.push_back(ReadEvent((*it)[i], "events[" + std::to_string(i) + "]", r));
            end = std::max(end, clip->events_.back().time);
        }
        // By time, equal times in written order (a handful of events: insertion sort).
        auto& ev = clip->events_;
        for (std::size_t i = 1; i < ev.size(); ++i)
            for (std::size_t j = i; j > 0 && ev[j].time < ev[j - 1].time; --j)
                std::swap(ev[j], ev[j - 1]);
    }
    clip->length_ = end;
    if (auto it = doc.find("length"); it != doc.end()) {
        const float len = r.Number(*it, "length");
        if (len < 0) r.Fail("length", "is negative");
        // A written length may cut off curve keys but not events: with length 1, a key at 1.5
        // passes, an event at 1.5 fails and an event at exactly 1 is accepted.
        for (std::size_t i = 0; i < clip->events_.size(); ++i)
            if (clip->events_[i].time > len)
                r.Fail("events",
                       "event '" + clip->events_[i].function + "' lies after the clip's length");
        clip->length_ = len;
    }
    return clip;
}

// The path comes without its extension, which is added for messages, and its last segment is the
// default name: Anim/Bounce gives Bounce.
std::shared_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::string& path,
                                                           const std::filesystem::path& file) {
    Json doc;
    try {
        doc = SceneData::Parse(Resources::ReadFile(file), path + ".anim.json");
    } catch (const ContentError& e) {
        // Converts read and syntax errors to the type FromJson throws, keeping file, place and
        // text, so callers see one kind of error for a bad clip.
        throw AnimDataError({e.File(), e.ObjectPath(), e.Field()}, e.Message(), e.what());
    }
    auto slash = path.find_last_of('/');
    auto clip = FromJson(doc, path + ".anim.json",
                         slash == std::string::npos ? path : path.substr(slash + 1));
    // FromJson knows only the source label, so the resource path is recorded here.
    clip->path_ = path;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadResource(const std::string& path) {
    return Resources::Load<AnimationClip>(path);
}

}  // namespace Tolq::Engine
