#pragma once
// The panel over a won level: end text, ad box, win sound, next level. Closed one frame end after
// a button press, by a routine on the director's persistent host, so it outlives the scene change.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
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

class GameWinPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> AdsBox;  // where the rectangle ad goes
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> endText;
    std::shared_ptr<Tolq::Engine::AudioClip> audioClip;
};

class GameWinPanelCtrl : public Tolq::TQUICtrlTemplate<GameWinPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    // A story level whose saved step is not its chapter's last replays; otherwise the win is
    // recorded and the next level (or the end of the chain) follows.
    void onClickNext();
    void onClickReset();
    void onClickHome();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    Tolq::Engine::Routine delayClose();
};

}  // namespace Game
