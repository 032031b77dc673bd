/*
 * Converts the player record to JSON text and back. FromJson parses the text and then lets a
 * Reader fill a default-constructed record member by member, so members absent from an older or
 * shorter save keep their defaults. The Reader tracks the path of the value at hand in its where
 * member, which its error messages quote. Broken JSON or a value of the wrong type ends in
 * UserDataError, so the caller gets either a complete record or none.
 */
#include "game/data/UserData.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Game {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

// Writes an empty string as null; the string overload of Get turns null back into an empty string,
// so the value survives the round trip.
OrderedJson TextOrNull(const std::string& s) {
    return s.empty() ? OrderedJson(nullptr) : OrderedJson(s);
}

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}
    // The path of the value being read, such as Levels.L1.IsTip[2]. It has to be set before each
    // Get, because Fail puts it into the message.
    std::string where;

    [[noreturn]] void Fail(const std::string& what) const {
        throw UserDataError({file_, "", where}, what, file_ + ": " + where + ": " + what);
    }
    void Get(const Json& j, bool& v) {
        if (!j.is_boolean()) Fail(std::string("expected true or false, got ") + j.type_name());
        v = j.get<bool>();
    }
    void Get(const Json& j, std::int32_t& v) {
        std::int64_t w = 0;
        // The 64-bit overload checks the type first, then the range is narrowed: 3000000000 passes
        // there and fails here.
        Get(j, w);
        if (w < std::numeric_limits<std::int32_t>::min() ||
            w > std::numeric_limits<std::int32_t>::max())
            Fail("the number " + j.dump() + " does not fit a 32-bit integer");
        v = static_cast<std::int32_t>(w);
    }
    void Get(const Json& j, std::int64_t& v) {
        if (!j.is_number_integer())
            Fail(std::string("expected a whole number, got ") +
                 (j.is_number() ? j.dump() : j.type_name()));
        // Checked before the signed read, where 9223372036854775808 would wrap to a negative
        // number.
        if (j.is_number_unsigned() &&
            j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            Fail("the number " + j.dump() + " does not fit a 64-bit integer");
        v = j.get<std::int64_t>();
    }
    void Get(const Json& j, double& v) {
        if (!j.is_number()) Fail(std::string("expected a number, got ") + j.type_name());
        v = j.get<double>();
    }
    void Get(const Json& j, std::string& v) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) Fail(std::string("expected a string, got ") + j.type_name());
        v = j.get<std::string>();
    }
    template <class T>
    void Get(const Json& j, std::vector<T>& v) {
        if (!j.is_array()) Fail(std::string("expected an array, got ") + j.type_name());
        v.clear();
        // Each element rewrites where, so the base path is kept apart. Without it the second
        // element would be reported as [0][1] instead of [1].
        const std::string at = where;
        for (std::size_t i = 0; i < j.size(); ++i) {
            where = at + "[" + std::to_string(i) + "]";
            // Read into a local first, which also works for std::vector<bool>, whose elements
            // cannot bind to a bool&.
            T e{};
            Get(j[i], e);
            v.push_back(e);
        }
        where = at;
    }
    void Get(const Json& j, UserLevelData& d) {
        if (!j.is_object())
            Fail(std::string("expected a level record object, got ") + j.type_name());
        // Member builds each field's path from this saved base, because where still names the
        // previous field when the next one is read.
        const std::string at = where;
        Member(j, at, "ID", d.ID);
        Member(j, at, "Type", d.Type);
        Member(j, at, "IsTip", d.IsTip);
        Member(j, at, "IsAnswer", d.IsAnswer);
        Member(j, at, "SayId", d.SayId);
        Member(j, at, "Time", d.Time);
        where = at;
    }
    template <class T>
    void Member(const Json& obj, const std::string& at, const char* name, T& v) {
        auto it = obj.find(name);
        // An absent member leaves v at its default. A null is not absent: it goes on to Get, which
        // accepts it for strings and fails for the other types.
        if (it == obj.end()) return;
        where = at.empty() ? std::string(name) : at + "." + name;
        Get(*it, v);
    }

private:
    // A reference, so the string given to the constructor must outlive the Reader.
    const std::string& file_;
};

}  // namespace

std::string UserData::ToJson() const {
    // ordered_json keeps the order of insertion, so the members appear in the text in the order of
    // the assignments below.
    OrderedJson levels = OrderedJson::object();
    for (const auto& [id, d] : Levels) {
        OrderedJson tips = OrderedJson::array();
        for (bool t : d.IsTip) tips.push_back(t);
        OrderedJson l;
        l["ID"] = TextOrNull(d.ID);
        l["Type"] = d.Type;
        l["IsTip"] = std::move(tips);
        l["IsAnswer"] = d.IsAnswer;
        l["SayId"] = d.SayId;
        // Must be finite: dump writes NaN and infinity as null, which Get refuses for a double on
        // the next load.
        l["Time"] = d.Time;
        levels[id] = std::move(l);
    }
    OrderedJson j;
    j["IsFirst"] = IsFirst;
    j["IsGuide"] = IsGuide;
    j["SoundVolume"] = SoundVolume;
    j["IsSound"] = IsSound;
    j["Energy"] = Energy;
    j["LastTime"] = LastTime;
    j["SignNumber"] = SignNumber;
    j["LstSignTime"] = TextOrNull(LstSignTime);
    j["Levels"] = std::move(levels);
    j["Achievements"] = Achievements;
    return j.dump();
}

UserData UserData::FromJson(std::string_view text, const std::string& file) {
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw UserDataError({file},
                            "broken JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const Json::exception& e) {  // a number too large for a double, and the like
        throw UserDataError({file}, std::string("broken JSON: ") + e.what());
    }
    Reader r(file);
    if (!j.is_object()) {
        // No member has been read yet, so the path is set by hand to give the message a subject.
        r.where = "the record";
        r.Fail(std::string("expected a JSON object, got ") + j.type_name());
    }
    UserData d;
    r.Member(j, "", "IsFirst", d.IsFirst);
    r.Member(j, "", "IsGuide", d.IsGuide);
    r.Member(j, "", "SoundVolume", d.SoundVolume);
    r.Member(j, "", "IsSound", d.IsSound);
    r.Member(j, "", "Energy", d.Energy);
    r.Member(j, "", "LastTime", d.LastTime);
    r.Member(j, "", "SignNumber", d.SignNumber);
    r.Member(j, "", "LstSignTime", d.LstSignTime);
    // Here a null counts as absent and leaves the map empty; any other value that is not an object
    // fails.
    if (auto it = j.find("Levels"); it != j.end() && !it->is_null()) {
        r.where = "Levels";
        if (!it->is_object())
            r.Fail(std::string("expected an object of level records, got ") + it->type_name());
        for (auto l = it->begin(); l != it->end(); ++l) {
            r.where = "Levels." + l.key();
            UserLevelData level;
            r.Get(l.value(), level);
            // Stored under the JSON key, which is what lookups use; the ID inside the record is
            // not compared with it.
            d.Levels[l.key()] = std::move(level);
        }
    }
    // As with Levels, null gives an empty list instead of an error.
    if (auto it = j.find("Achievements"); it != j.end() && !it->is_null()) {
        r.where = "Achievements";
        r.Get(*it, d.Achievements);
    }
    return d;
}

}  // namespace Game
