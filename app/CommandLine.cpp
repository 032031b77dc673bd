/*
 * Turns the words of the command line into an Options record and holds the help text.
 * ParseCommandLine walks the words once from left to right: a flag sets a field, any other option
 * also takes the next word, and ParseInt and ParseList turn numeric words into ints. The first bad
 * word ends the walk with a message in error and no Options. Rules that tie two options together
 * wait until the walk is over, because options may come in any order. The list must not start with
 * the program name, which would be refused as an unknown option.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

namespace TolqApp {

namespace {
// The whole string has to be the number: "12px", "+5", " 5" and "" fail, as does a value too large
// for int. A minus sign is accepted, so callers that need a range check it themselves.
bool ParseInt(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads exactly count numbers. A separator must follow every number but the last: with 'x' and 2,
// "720x1280" gives 720 and 1280, while "720" fails at the first number and "1x2x3" at the second.
// Entries parsed before a failure stay written in out.
bool ParseList(const std::string& s, char sep, int* out, int count) {
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t end = s.find(sep, start);
        if ((end == std::string::npos) != (i == count - 1)) return false;
        if (!ParseInt(s.substr(start, end == std::string::npos ? std::string::npos : end - start),
                      out[i]))
            return false;
        // After the last number end is npos and this wraps to 0, which does no harm because the
        // loop is over.
        start = end + 1;
    }
    return true;
}
}  // namespace

const char* Usage() {
    return "usage: tolq-game [options]\n"
           "  --headless            no window: SDL's offscreen driver, fixed 1/60 s steps\n"
           "  --frames N            quit after N frames\n"
           "  --screenshot FILE     write a PNG of the last frame (use with --frames)\n"
           "  --data-dir DIR        folder for the save file (default: ~/.local/share/<app id>)\n"
           "  --lang CODE           system language, e.g. zh-CN, zh-TW, en-US\n"
           "  --screen WxH          screen size in pixels (default 720x1280)\n"
           "  --safe-area L,T,R,B   safe-area insets in pixels, to try notched screens\n"
           "  --scene NAME          start in this scene instead of the boot scene\n"
           "  --show-panel ID       show the panel with this id once the game is up (repeatable)\n"
           "  --script FILE         play a QA script (taps, drags, waits, expectations), then "
           "quit\n"
           "  --mouse               play the script with the mouse, not fingers (no touch screen;\n"
           "                        in the browser, the page's own mouse, moved from outside)\n"
           "  --stats FILE          write per-frame and start-up figures as JSON (F3 shows them)\n"
           "  --assets DIR          folder with project.json and Resources/\n"
           "  --sdk NAME            plug-in back-end: desktop (C++ plug-in, the default), jvm\n"
           "                        (embedded JVM with the plug-in's jar) or none\n"
           "  --java-classpath CP   the plug-in's jars for --sdk jvm (':'-separated)\n"
           "  --setting KEY=VALUE   override a build setting, e.g. desktopAdsFailRate=0.5,\n"
           "                        desktopChannel=oppo, desktopVideoSeconds=2 (repeatable)\n"
           "  --help                this text\n";
}

// An option given twice keeps its last value, except --setting and --show-panel, which collect.
// --help does not end the walk, so a bad word after it is still an error.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the value so that the loop does not read it as an option. Whatever word
        // comes next is taken, even one starting with "--". A null result means error is already
        // set.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return std::nullopt;
            // Negative counts are refused, so the default of -1 (no limit) can only come from
            // leaving the option out.
            if (!ParseInt(*v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number >= 0";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--lang") {
            auto v = value("--lang");
            if (!v) return std::nullopt;
            o.lang = *v;
        } else if (a == "--screen") {
            auto v = value("--screen");
            if (!v) return std::nullopt;
            int wh[2];
            if (!ParseList(*v, 'x', wh, 2) || wh[0] <= 0 || wh[1] <= 0) {
                error = "--screen needs WxH, e.g. 720x1280";
                return std::nullopt;
            }
            o.screenW = wh[0];
            o.screenH = wh[1];
            // The size alone cannot show that the option was used, since 720x1280 is also the
            // default.
            o.screenSet = true;
        } else if (a == "--safe-area") {
            auto v = value("--safe-area");
            if (!v) return std::nullopt;
            // Parsed straight into the record: a half-filled array never gets out, because a
            // failure returns no Options.
            if (!ParseList(*v, ',', o.safeArea, 4) ||
                std::any_of(std::begin(o.safeArea), std::end(o.safeArea),
                            [](int inset) { return inset < 0; })) {
                error = "--safe-area needs L,T,R,B in pixels (0 or more)";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--assets") {
            auto v = value("--assets");
            if (!v) return std::nullopt;
            o.assets = *v;
        } else if (a == "--sdk") {
            auto v = value("--sdk");
            if (!v) return std::nullopt;
            if (*v != "desktop" && *v != "jvm" && *v != "none") {
                error = "--sdk needs desktop, jvm or none";
                return std::nullopt;
            }
            o.sdk = *v;
        } else if (a == "--java-classpath") {
            auto v = value("--java-classpath");
            if (!v) return std::nullopt;
            o.javaClassPath = *v;
        } else if (a == "--setting") {
            auto v = value("--setting");
            if (!v) return std::nullopt;
            const auto eq = v->find('=');
            // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". An empty value
            // ("a=") is allowed, an empty key is not.
            if (eq == std::string::npos || eq == 0) {
                error = "--setting needs KEY=VALUE";
                return std::nullopt;
            }
            o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a == "--show-panel") {
            auto v = value("--show-panel");
            if (!v) return std::nullopt;
            int id = 0;
            if (!ParseInt(*v, id)) {
                error = "--show-panel needs a panel id";
                return std::nullopt;
            }
            o.showPanels.push_back(id);
        } else if (a == "--script") {
            auto v = value("--script");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--mouse") {
            o.mouse = true;
        } else if (a == "--stats") {
            auto v = value("--stats");
            if (!v) return std::nullopt;
            o.stats = *v;
        } else if (a == "--scene") {
            auto v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.mouse && o.script.empty()) {
        error = "--mouse plays a script: give --script FILE too";
        return std::nullopt;
    }
    return o;
}

}  // namespace TolqApp
