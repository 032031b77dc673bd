// The UI's labels follow the same device-language rule as the game's tables.
#include "framework/ui/lang/TQLang.h"
#include "game/level/EXHelpUtils.h"

namespace Game {
namespace {

// Installed when the launch library loads, before any label wakes.
const bool installed = (Tolq::TQLang::SetLanguageSource(
                            Tolq::Delegate<std::string()>::From<&EXHelpUtils::SystemLanguage>()),
                        true);

}  // namespace
}  // namespace Game
