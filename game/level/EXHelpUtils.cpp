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
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(c));
    });
    auto has = [&s](std::string_view part) { return s.find(part) != std::string::npos; };
    const bool chinese = s == "zh" || s.rfind("zh-", 0) == 0 || s.rfind("chinese", 0) == 0;
    if (chinese) {
        const bool traditional =
            has("traditional") || has("hant") || has("-tw") || has("-hk") || has("-mo");
        return traditional ? "zh-hk" : "zh-cn";
    }
    if (s == "ja" || s.rfind("ja-", 0) == 0 || s == "japanese") return "jp";
    if (s == "ko" || s.rfind("ko-", 0) == 0 || s == "korean") return "ko";
    return "en";
}

void EXHelpUtils::ChangeFSMState(Tolq::Engine::StateMachine* fsm, std::string_view stateName) {
    if (!fsm) return;
    if (fsm->Initialized())
        fsm->SetState(stateName);
    else
        fsm->SetStartState(std::string(stateName));
}

}  // namespace Game
