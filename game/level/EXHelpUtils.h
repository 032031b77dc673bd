#pragma once
// Static helpers of the level code: the language code of the table texts, the state switch the
// actions use, the reasons for hiding the HUD's stage buttons, and the drag layer.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace Tolq::Engine {
class RectTransform;
class StateMachine;
}  // namespace Tolq::Engine

namespace Game {

class EXHelpUtils {
public:
    // Reasons for hiding the HUD's stage-button box (second argument of
    // "EXUI_GameUI_VisbleStageBtnBox"): a stage switch is under way; a state machine asked.
    static constexpr std::int32_t StageVisbleBox_Switch_Mask = 1;
    static constexpr std::int32_t StageVisbleBox_Camera_Mask = 2;

    // "zh-cn", "zh-hk", "jp", "ko" or "en", from the device language, worked out on every read.
    static std::string SystemLanguage();
    // The same mapping for a given device language ("zh-TW", "ja_JP.UTF-8", "ChineseSimplified").
    static std::string LanguageCode(std::string_view deviceLanguage);

    // Switches the machine to the state now when it has been initialised; otherwise makes the
    // state the one it starts in. Nothing for an empty machine.
    static void ChangeFSMState(Tolq::Engine::StateMachine* fsm, std::string_view stateName);

    // The UI rectangle a dragged item's picture is placed under; the HUD sets and clears it.
    static inline Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> ItemDragLayer;
};

}  // namespace Game
