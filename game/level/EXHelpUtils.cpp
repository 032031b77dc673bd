/*
 * Maps a device language to one of the five codes used for table texts, and switches state
 * machines whether or not they have started. The mapping is plain string work on a normalised
 * copy, with English as the fallback.
 */
#include "game/level/EXHelpUtils.h"

#include <algorithm>
#include <cctype>

#include "engine/fsm/StateMachine.h"
#include "engine/platform/Platform.h"

namespace Game {

std::string EXHelpUtils::SystemLanguage() {
    return LanguageCode(Tolq::Engine::Platform::SystemLanguage());
}

std::string EXHelpUtils::LanguageCode(std::string_view deviceLanguage) {
    // Locale codes come as "zh-TW", "zh_Hant_HK", "ja_JP.UTF-8"; --lang may also give a name.
    std::string s(deviceLanguage.substr(0, deviceLanguage.find_first_of(".@")));
    // After this step "zh_Hant_HK" reads "zh-hant-hk", so the tests below need only lower case and
    // hyphens.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(c));
    });
    if (s.rfind("chinese", 0) == 0)
        return s.find("traditional") != std::string::npos ? "zh-hk" : "zh-cn";
    if (s == "zh" || s.rfind("zh-", 0) == 0) {
        // The script decides before the region: zh-Hans-HK is simplified, zh-Hant-CN traditional.
        bool traditionalRegion = false;
        // Walks the parts after "zh-", which start at offset 3. For "zh-hk-hant" the region is
        // only remembered and "hant" then decides; plain "zh" skips the loop and ends as "zh-cn".
        for (std::size_t at = 3; at < s.size();) {
            std::size_t end = s.find('-', at);
            if (end == std::string::npos) end = s.size();
            const std::string_view part = std::string_view(s).substr(at, end - at);
            if (part == "hans") return "zh-cn";
            if (part == "hant") return "zh-hk";
            traditionalRegion = traditionalRegion || part == "tw" || part == "hk" || part == "mo";
            at = end + 1;
        }
        return traditionalRegion ? "zh-hk" : "zh-cn";
    }
    if (s == "ja" || s.rfind("ja-", 0) == 0 || s == "japanese") return "jp";
    if (s == "ko" || s.rfind("ko-", 0) == 0 || s == "korean") return "ko";
    return "en";
}

void EXHelpUtils::ChangeFSMState(Tolq::Engine::StateMachine* fsm, std::string_view stateName) {
    if (!fsm) return;
    // A machine that has not been initialised gets the name as its start state, to be entered when
    // it starts.
    if (fsm->Initialized())
        fsm->SetState(stateName);
    else
        fsm->SetStartState(std::string(stateName));
}

}  // namespace Game
