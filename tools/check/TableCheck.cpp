/*
 * Checks the game's tables against each other and against the scenes, pictures and text keys they
 * name. Run reads the tables, Index collects their ids into sets, and the checks after it look
 * names up in those sets and append findings through Bad. Most checks go record by record;
 * Reachable instead starts at the welcome scene and follows its buttons to see which levels a
 * player can get to. A table that could not be read counts as empty, so records elsewhere that
 * point into it are reported.
 */
#include "tools/check/TableCheck.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "framework/ui/lang/TQLang.h"
#include "game/launch/Launch.h"
#include "tools/check/CheckJson.h"

namespace TolqTools {

using Tolq::TQLang;
using Tolq::Engine::Resources;
using Tolq::Engine::Sprite;

namespace {

using Ids = std::set<std::string, std::less<>>;
using Numbers = std::set<std::int64_t>;

// One table as data: its file name for messages and its records (empty when it is missing or
// broken; the table loaders report that).
struct Table {
    std::string file;
    Json records = Json::array();
    // Tells a table that is missing from one that has no records, which `records` alone cannot.
    bool present = false;
};

// Anything but a JSON array leaves the table empty and `present` false, so callers can loop over
// the records without a test.
Table ReadTable(const std::string& resource) {
    Table t{resource + ".json"};
    if (auto j = ReadJson(resource, ".json"); j && j->is_array()) {
        t.records = std::move(*j);
        t.present = true;
    }
    return t;
}

// A record's id as messages show it: a string in quotes, a number as it is, "?" when the field is
// missing.
std::string Key(const Json& record, const char* key) {
    const Json* k = Member(record, key);
    if (!k) return "?";
    return k->is_string() ? "'" + k->get<std::string>() + "'" : k->dump();
}

// Values that are not whole numbers are left out, so the result can be shorter than the list in
// the table. Routes compares these lengths.
std::vector<std::int64_t> IntList(const Json& record, const char* field) {
    std::vector<std::int64_t> out;
    if (const Json* a = Member(record, field); a && a->is_array())
        for (const Json& v : *a)
            if (v.is_number_integer()) out.push_back(v.get<std::int64_t>());
    return out;
}

// Same rule as IntList: a missing field gives an empty list, and values of another kind are left
// out.
std::vector<std::string> StringList(const Json& record, const char* field) {
    std::vector<std::string> out;
    if (const Json* a = Member(record, field); a && a->is_array())
        for (const Json& v : *a)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// The empty name is refused first, and a path that fails the path test is not searched for.
bool SceneExists(const std::string& name) {
    const std::string path = "Scenes/" + name;
    return !name.empty() && Resources::IsSafePath(path) &&
           Resources::Find(path, {".scene.json"}).has_value();
}

// Only the part before '#' is a file path, so "Img/a#b" is tested as "Img/a"; without a '#' the
// whole text is. The full path then goes to the sprite loader, and a failure there counts as no
// picture.
bool SpriteExists(const std::string& path) {
    if (!Resources::IsSafePath(path.substr(0, path.find('#')))) return false;
    try {
        return Sprite::LoadResource(path) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

// The selection scenes the welcome screen's buttons open, by the operation they call.
const std::map<std::string, std::string, std::less<>> kWelcomeCalls = {
    {"ClickStory", "StageScene"},
    {"ClickStoryzhanan", "GSZNanStageScene"},
    {"ClickZN", "ZNStageScene"},
    {"ClickZNan", "ZNanStageScene"},
};
// GameType by name, as a scene may write it.
const std::map<std::string, std::int64_t, std::less<>> kGameTypes = {
    {"gszhanv", 0}, {"gszhanan", 1}, {"zhanv", 2}, {"zhanan", 3}};
// The chapter cards of the first story mode; the rest belong to the second.
constexpr std::size_t kFirstModeCards = 6;

// Made for a single Run: the tables and id sets are members so that the checks can share them, and
// nothing clears the sets for a second time.
class TableChecker {
public:
    explicit TableChecker(std::vector<ContentProblem>& out) : out_(out) {}

    void Run() {
        // ZnLevels and Chapters look up text keys, so the text tables have to be loaded before
        // them.
        TQLang::Reload();
        levels_ = ReadTable("Configs/LevelCfg");
        zhanv_ = ReadTable("Configs/ZhanvLevelCfg");
        zhanan_ = ReadTable("Configs/ZhananLevelCfg");
        chapters_ = ReadTable("Configs/ChapterStageVoCfg");
        routes_ = ReadTable("Configs/ChapterVoCfg");
        says_ = ReadTable("Configs/SayVoCfg");
        lines_ = ReadTable("Configs/SayTextVoCfg");
        answers_ = ReadTable("Configs/AnswerCfg");
        tips_ = ReadTable("Configs/TipCfg");
        names_ = ReadTable("Configs/ZhanvLevelNameCfg");
        signs_ = ReadTable("Configs/SignVoCfg");
        // Has to run after the tables are read and before any check, since the checks look ids up
        // in its sets.
        Index();
        Levels(levels_);
        Levels(zhanv_);
        Levels(zhanan_);
        ZnLevels(zhanv_);
        ZnLevels(zhanan_);
        Chapters();
        Routes();
        Says();
        Texts(lines_, "SayID");
        Texts(answers_, "LevelID");
        Texts(tips_, "LevelID");
        Texts(signs_, "ID");
        // This table is needed nowhere else, so it is read on the spot; the temporary lives until
        // the call returns.
        Texts(ReadTable("Configs/DesktopPluginTexts"), "Key");
        Pages();
        FirstRun();
        Reachable();
    }

private:
    // The one place that words a finding about a record, for example: Configs/TipCfg.json: record
    // 5, field 'LevelID': and then what is wrong.
    void Bad(const Table& t, const std::string& record, const std::string& field,
             const std::string& what) {
        out_.push_back(
            {t.file, t.file + ": record " + record + ", field '" + field + "': " + what});
    }

    void Index() {
        for (const Json& r : levels_.records)
            if (auto id = ConstString(r, "ID")) levelIds_.insert(*id);
        // AnswerIDs are taken from all three level tables, so an answer page is in use if a level
        // of any of them names it.
        for (const Table* t : {&levels_, &zhanv_, &zhanan_})
            for (const Json& r : t->records)
                if (auto a = ConstInt(r, "AnswerID")) answerIds_.insert(*a);
        // Answers and tips use LevelID for the number that a level record calls AnswerID. Levels
        // looks from the levels to these sets, and Pages looks the other way.
        for (const Json& r : answers_.records)
            if (auto a = ConstInt(r, "LevelID")) answerGroups_.insert(*a);
        for (const Json& r : tips_.records)
            if (auto a = ConstInt(r, "LevelID")) tipIds_.insert(*a);
        for (const Json& r : says_.records)
            if (auto a = ConstInt(r, "SayID")) sayIds_.insert(*a);
        for (const Json& r : lines_.records)
            if (auto a = ConstInt(r, "SayID")) lineIds_.insert(*a);
        for (const Json& r : names_.records)
            if (auto id = ConstString(r, "ID")) nameIds_.insert(*id);
    }

    // A level record of any of the three level tables.
    void Levels(const Table& t) {
        for (const Json& r : t.records) {
            const std::string key = Key(r, "ID");
            const std::string path = ConstString(r, "Path").value_or("");
            if (!SceneExists(path))
                Bad(t, key, "Path",
                    "the level's scene '" + path + "' does not exist (no Scenes/" + path +
                        ".scene.json)");
            // A level without an AnswerID is not asked for an answer or a tip.
            if (auto a = ConstInt(r, "AnswerID")) {
                if (!answerGroups_.contains(*a))
                    Bad(t, key, "AnswerID",
                        "no answer: " + answers_.file + " has no record with LevelID " +
                            std::to_string(*a));
                if (!tipIds_.contains(*a))
                    Bad(t, key, "AnswerID",
                        "no tip: " + tips_.file + " has no record with LevelID " +
                            std::to_string(*a));
            }
            // An empty Img is looked up as "Img/" and not skipped, so a level without a picture is
            // reported.
            const std::string img = ConstString(r, "Img").value_or("");
            if (!SpriteExists("Img/" + img))
                Bad(t, key, "Img", "no picture 'Img/" + img + "' for the level's button");
        }
    }

    // A ZN level's button starts it through the main level table, and shows its name.
    void ZnLevels(const Table& t) {
        // A missing ID becomes an empty string and goes through the same three lookups.
        for (const Json& r : t.records) {
            const std::string id = ConstString(r, "ID").value_or("");
            if (!levelIds_.contains(id))
                Bad(t, Key(r, "ID"), "ID",
                    "no record '" + id + "' in " + levels_.file + ": its button starts nothing");
            if (!nameIds_.contains(id))
                Bad(t, Key(r, "ID"), "ID", "no name for the level in " + names_.file);
            if (!TQLang::Find("LevelName." + id))
                Bad(t, Key(r, "ID"), "ID",
                    "no text key 'LevelName." + id +
                        "' under Configs/UIText: the button shows the Chinese name in every "
                        "language");
        }
    }

    // Checks the cards by themselves; whether a card's levels fit the buttons that show them is
    // left to SelectionScene.
    void Chapters() {
        for (const Json& r : chapters_.records) {
            const std::string key = Key(r, "ID");
            for (const std::string& level : StringList(r, "Levels"))
                if (!levelIds_.contains(level))
                    Bad(chapters_, key, "Levels", "no level '" + level + "' in " + levels_.file);
            const std::string img = ConstString(r, "Img").value_or("");
            if (!SpriteExists("Img/" + img))
                Bad(chapters_, key, "Img", "no picture 'Img/" + img + "' for the chapter card");
            const std::string id = ConstString(r, "ID").value_or("");
            if (!TQLang::Find("ChapterName." + id))
                Bad(chapters_, key, "Name",
                    "no text key 'ChapterName." + id +
                        "' under Configs/UIText: the card shows the Chinese name in every "
                        "language");
        }
    }

    // A story route: its level, and parallel lists of blocks and lines that exist.
    void Routes() {
        for (const Json& r : routes_.records) {
            const std::string key = Key(r, "ChapterID");
            const std::string level = ConstString(r, "ChapterID").value_or("");
            if (!levelIds_.contains(level))
                Bad(routes_, key, "ChapterID", "no level '" + level + "' in " + levels_.file);
            // Describe sets the length the other three lists must have: with 3 entries there and 2
            // in WinText, the finding is "2 entries, but Describe has 3".
            const std::size_t n = IntList(r, "Describe").size();
            // Holds references to the checker's own sets and tables, so building one copies
            // nothing.
            struct List {
                const char* field;
                const Numbers& ids;
                const Table& table;
            };
            // Describe is compared with its own length, which always agrees; it is in the list so
            // that its ids are checked as well.
            for (const List& l :
                 {List{"Describe", sayIds_, says_}, List{"NextId", sayIds_, says_},
                  List{"WinText", lineIds_, lines_}, List{"LoseText", lineIds_, lines_}}) {
                const auto ids = IntList(r, l.field);
                if (ids.size() != n)
                    Bad(routes_, key, l.field,
                        std::to_string(ids.size()) + " entries, but Describe has " +
                            std::to_string(n) + " (one per checkpoint)");
                for (std::int64_t id : ids)
                    if (!l.ids.contains(id))
                        Bad(routes_, key, l.field,
                            "no record " + std::to_string(id) + " in " + l.table.file);
            }
        }
    }

    // Dialogue blocks: their lines, the blocks they lead to, and chains that never end.
    void Says() {
        // Points into says_.records, which must not change while this map is in use. When a SayID
        // occurs twice, the later record is the one followed.
        std::map<std::int64_t, const Json*> byId;
        for (const Json& r : says_.records)
            if (auto id = ConstInt(r, "SayID")) byId[*id] = &r;
        for (const auto& [id, r] : byId) {
            const std::string key = std::to_string(id);
            for (std::int64_t line : IntList(*r, "sayText"))
                if (!lineIds_.contains(line))
                    Bad(says_, key, "sayText",
                        "no line " + std::to_string(line) + " in " + lines_.file);
            // A value of 0 means that no block follows, so it is not looked up.
            for (const char* field : {"nextID", "misleadSayId"})
                if (auto to = ConstInt(*r, field); to && *to != 0 && !byId.contains(*to))
                    Bad(says_, key, field, "no block " + std::to_string(*to) + " in " + says_.file);
            const std::string img = ConstString(*r, "ImgPath").value_or("");
            // An empty ImgPath is accepted here, unlike the pictures of levels, chapter cards and
            // answer pages.
            if (!img.empty() && !SpriteExists(img))
                Bad(says_, key, "ImgPath", "no picture '" + img + "' for the speaker");
        }
        // A chain by nextID that comes back to a block plays for ever, unless a choice on the
        // way lets the player out (a question asked again is a loop on purpose).
        std::set<std::int64_t> reported;
        // Follows nextID from each block until it ends or meets a block again. For 1 -> 2 -> 3 ->
        // 2 the walk from 1 is 1, 2, 3 and stops at 2, so the chain reads "2 -> 3 -> 2".
        for (const auto& [start, r] : byId) {
            std::vector<std::int64_t> walk;
            std::set<std::int64_t> seen;
            std::int64_t at = start;
            // The insert stands last so that `seen` holds only blocks that exist. The contains
            // test also keeps byId[at] below from adding an entry to the map while it is being
            // looped over.
            while (at != 0 && byId.contains(at) && seen.insert(at).second) {
                walk.push_back(at);
                at = ConstInt(*byId[at], "nextID").value_or(0);
            }
            // Skips a chain that ended at 0, one that led to a block that does not exist (already
            // reported above), and a loop met from an earlier start.
            if (at == 0 || !seen.contains(at) || reported.contains(at)) continue;
            std::string chain;
            bool choice = false, in = false;
            // Blocks before the loop are passed over, so a choice on the way in does not count as
            // a way out.
            for (std::int64_t b : walk) {
                in = in || b == at;
                if (!in) continue;
                choice = choice || ConstTrue(*byId[b], "IsContinue");
                chain += std::to_string(b) + " -> ";
                // Marked even when the loop has a choice, so that starting from its other blocks
                // does not go through it again.
                reported.insert(b);
            }
            if (!choice)
                Bad(says_, std::to_string(at), "nextID",
                    "the dialogue never ends: " + chain + std::to_string(at) +
                        " (no block of the loop is a choice)");
        }
    }

    // Language maps: "zh-cn" and "en" are what every other code falls back to.
    void Texts(const Table& t, const char* key) {
        for (const Json& r : t.records) {
            const Json* map = Member(r, "LangTxt");
            // One finding for a record without a map, rather than one more for each language.
            if (!map || !map->is_object()) {
                Bad(t, Key(r, key), "LangTxt", "no language map");
                continue;
            }
            for (const char* code : {"zh-cn", "en"}) {
                auto text = ConstString(*map, code);
                if (!text || text->empty())
                    Bad(t, Key(r, key), std::string("LangTxt.") + code,
                        std::string("no \"") + code + "\" text");
            }
        }
        // Only the dialogue lines have a colour, and they are recognised by address: lines_ itself
        // has to be passed, as a copy would skip this part.
        if (&t == &lines_)
            for (const Json& r : t.records) {
                // Blue is the story panel's narration colour.
                static const Ids kColours = {"black", "white", "red", "green", "yellow", "blue"};
                // A missing colour becomes an empty string, which is not in the list, so it is
                // reported too.
                const std::string colour = ConstString(r, "Color").value_or("");
                if (!kColours.contains(colour))
                    Bad(t, Key(r, key), "Color",
                        "'" + colour +
                            "' is not a text colour (black, white, red, green, yellow, blue)");
            }
    }

    // Answer pages and tips belong to a level; answer pages have their picture.
    void Pages() {
        // The reverse of the test in Levels: here the answer or tip exists and no level asks for
        // it.
        for (const Table* t : {&answers_, &tips_})
            for (const Json& r : t->records)
                if (auto id = ConstInt(r, "LevelID"); id && !answerIds_.contains(*id))
                    Bad(*t, Key(r, "LevelID"), "LevelID",
                        "no level has AnswerID " + std::to_string(*id));
        // Numbers the pages of neighbouring records with the same LevelID: the ids 5, 5, 7 give
        // pages 1, 2, 1. Records of one level that stand apart start again at 1.
        int page = 0;
        std::int64_t group = -1;
        for (const Json& r : answers_.records) {
            const std::int64_t id = ConstInt(r, "LevelID").value_or(0);
            page = id == group ? page + 1 : 1;
            group = id;
            const std::string img = ConstString(r, "TipImg").value_or("");
            if (!SpriteExists(img))
                Bad(answers_, Key(r, "LevelID") + " (page " + std::to_string(page) + ")", "TipImg",
                    "no picture '" + img + "'");
        }
    }

    // The list of ids comes from the game's launch code, so the check follows any change made
    // there.
    void FirstRun() {
        for (std::string_view id : Game::kFirstRunLevels)
            if (!levelIds_.contains(id))
                out_.push_back({levels_.file, levels_.file + ": no record '" + std::string(id) +
                                                  "', which the first run opens"});
    }

    // What the selection screens offer: the welcome screen's buttons open the selection scenes,
    // a story scene shows its mode's chapter cards, a ZN scene its mode's level table, and any
    // level button of a scene starts its level.
    void Reachable() {
        // Collects level ids from the selection scenes and then from level buttons anywhere; what
        // is in the main table but not in here at the end is reported.
        Ids reached;
        const std::string welcome = "Scenes/Welcome.scene.json";
        auto doc = ReadJson("Scenes/Welcome", ".scene.json");
        // Stops here, because without the welcome scene most levels would be reported for this one
        // cause.
        if (!doc) {
            out_.push_back({welcome, welcome + ": missing: no selection screen can be opened"});
            return;
        }
        // One entry for each button, so a missing scene names the button that opens it. A scene
        // opened by two buttons is gone through twice.
        std::vector<std::pair<std::string, std::string>> opened;  // scene, button
        for (const Json& root : RootObjects(*doc))
            ForEachObject(root, "", [&](const Json& obj, const std::string& path) {
                Components(obj, [&](const Json& c, const std::string& type) {
                    if (type != "SceneButtonCall") return;
                    const std::string method = ConstString(c, "m_Method").value_or("");
                    // Buttons that call some other operation open no selection scene and are
                    // passed over.
                    if (auto it = kWelcomeCalls.find(method); it != kWelcomeCalls.end())
                        opened.emplace_back(it->second, path);
                });
            });
        for (const auto& [scene, button] : opened) {
            const std::string file = "Scenes/" + scene + ".scene.json";
            auto sdoc = ReadJson("Scenes/" + scene, ".scene.json");
            if (!sdoc) {
                out_.push_back({welcome, welcome + ": object '" + button + "': opens the scene '" +
                                             scene + "', but there is no " + file});
                continue;
            }
            SelectionScene(*sdoc, file, reached);
        }
        // Level buttons in any scene or prefab (the tutorial's, a demo's).
        for (const char* ext : {".scene.json", ".prefab.json"})
            for (const std::string& path : Resources::List("", ext))
                if (auto j = ReadJson(path, ext))
                    for (const Json& root : RootObjects(*j))
                        ForEachObject(root, "", [&](const Json& obj, const std::string&) {
                            // The component's type is not asked for: having an m_levelID is enough
                            // to make the level reachable.
                            Components(obj, [&](const Json& c, const std::string&) {
                                if (auto id = ConstString(c, "m_levelID")) reached.insert(*id);
                            });
                        });
        for (const Json& r : levels_.records) {
            const std::string id = ConstString(r, "ID").value_or("");
            // A record without an ID cannot be reached by name, so it is left out here.
            if (!id.empty() && !reached.contains(id))
                Bad(levels_, Key(r, "ID"), "ID",
                    "the level is on no selection screen (no chapter card a story selection "
                    "scene shows, no ZN level table, no level button)");
        }
    }

    template <class F>
    static void Components(const Json& obj, const F& f) {
        if (const Json* list = Member(obj, "components"); list && list->is_array())
            for (const Json& c : *list) f(c, ConstString(c, "type").value_or(""));
    }

    // Accepts the number or its name, so "zhanan" and 3 are the same. A missing field or an
    // unknown name gives 0.
    static std::int64_t GameType(const Json& c, const char* field) {
        const Json* v = Member(c, field);
        if (v && v->is_number_integer()) return v->get<std::int64_t>();
        if (v && v->is_string())
            if (auto it = kGameTypes.find(v->get<std::string>()); it != kGameTypes.end())
                return it->second;
        return 0;
    }

    // Adds to `reached` the levels this scene offers and reports where its cards and buttons do
    // not match. One scene may have both kinds of screen, and then both are counted.
    void SelectionScene(const Json& doc, const std::string& file, Ids& reached) {
        // Optional, because 0 is a real game type and must not be mistaken for a missing
        // component.
        std::optional<std::int64_t> story, zn;
        // How many level buttons the card has, by its m_Levels list; it stays 0 when the scene has
        // no such list, and each level on a card is then reported as having no button.
        std::size_t buttons = 0;
        for (const Json& root : RootObjects(doc))
            ForEachObject(root, "", [&](const Json& obj, const std::string&) {
                Components(obj, [&](const Json& c, const std::string& type) {
                    if (type == "StageScene") story = GameType(c, "m_gametype");
                    if (type == "ZNStageScene") zn = GameType(c, "m_type");
                    if (type == "ChapterStageItem")
                        if (const Json* l = Member(c, "m_Levels"); l && l->is_array())
                            buttons = l->size();
                });
            });
        if (zn) {
            // Type 3 takes the zhanan table, and any other value the zhanv table.
            const Table& t = *zn == 3 ? zhanan_ : zhanv_;
            for (const Json& r : t.records)
                if (auto id = ConstString(r, "ID")) reached.insert(*id);
        }
        if (!story) {
            if (!zn)
                out_.push_back({file, file + ": the welcome screen opens it as a selection "
                                             "screen, but it has no StageScene or ZNStageScene"});
            return;
        }
        // Pointers into the chapter table, so that sorting changes neither the table nor copies
        // its records.
        std::vector<const Json*> cards;
        for (const Json& r : chapters_.records) cards.push_back(&r);
        // The position after sorting decides which mode a card belongs to. The sort is stable, so
        // cards with the same Order keep their order in the table; a card without one counts as 0.
        std::stable_sort(cards.begin(), cards.end(), [](const Json* a, const Json* b) {
            return ConstInt(*a, "Order").value_or(0) < ConstInt(*b, "Order").value_or(0);
        });
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Mode 0 shows the cards at positions 0 to 5 and mode 1 those from 6 on; for another
            // value no card is left out.
            if ((*story == 0 && i >= kFirstModeCards) || (*story == 1 && i < kFirstModeCards))
                continue;
            const auto levels = StringList(*cards[i], "Levels");
            const std::string key = Key(*cards[i], "ID");
            if (levels.size() < buttons)
                Bad(chapters_, key, "Levels",
                    std::to_string(levels.size()) + " levels, but the card of " + file + " has " +
                        std::to_string(buttons) + " level buttons");
            for (std::size_t b = 0; b < levels.size(); ++b) {
                // With 4 buttons and 5 levels the fifth (b = 4) is reported and not added to
                // `reached`, so it can also turn up as a level on no selection screen.
                if (b >= buttons) {
                    Bad(chapters_, key, "Levels",
                        "'" + levels[b] + "' has no button: the card of " + file + " has " +
                            std::to_string(buttons));
                    continue;
                }
                reached.insert(levels[b]);
                // Without the route table each level would be reported for the same cause, so the
                // test is left out.
                if (!routes_.present) continue;
                bool routed = false;
                for (const Json& route : routes_.records)
                    routed = routed || ConstString(route, "ChapterID") == levels[b];
                if (!routed)
                    Bad(chapters_, key, "Levels",
                        "story level '" + levels[b] + "' has no story route in " + routes_.file);
            }
        }
    }

    // Belongs to the caller and has to outlive the checker; findings are only appended.
    std::vector<ContentProblem>& out_;
    Table levels_, zhanv_, zhanan_, chapters_, routes_, says_, lines_, answers_, tips_, names_,
        signs_;
    // Filled by Index and only read afterwards. levelIds_ holds the main level table's ids alone,
    // not those of the two ZN tables.
    Ids levelIds_, nameIds_;
    Numbers answerIds_, answerGroups_, tipIds_, sayIds_, lineIds_;
};

}  // namespace

void CheckTables(std::vector<ContentProblem>& problems) {
    TableChecker(problems).Run();
}

}  // namespace TolqTools
