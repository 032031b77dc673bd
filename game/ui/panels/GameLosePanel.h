#pragma once
// The panel over a lost level: end text, ad box, lose sound, home and replay. Every show costs
// the energy of a loss. Closed like the win panel.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Variant.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class AudioClip;
class RectTransform;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class GameLosePanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> HomeBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> ResetBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> AdsBox;  // where the rectangle ad goes
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> EndText;
    std::shared_ptr<Tolq::Engine::AudioClip> audioClip;
};

class GameLosePanelCtrl : public Tolq::TQUICtrlTemplate<GameLosePanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    void onClickHome();
    void onClickReset();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    void onShowRectADS(std::string_view tag, Tolq::Args args);
    void onAddChild(std::string_view tag, Tolq::Args args);
    Tolq::Engine::Routine delayClose();
};

}  // namespace Game
