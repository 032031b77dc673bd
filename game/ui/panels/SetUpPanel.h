#pragma once
// The in-level settings: sound, replay, home, help, and the way to an answer. The volume reaches
// the music while the slider moves and is saved once, when the panel closes after a change.
#include <cstdint>

#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class RectTransform;
class Slider;
}  // namespace Engine
class TQButtonScale;
class TQButtonToggle;
}  // namespace Tolq

namespace Game {

class SetUpPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> Box;  // the panel body
    Tolq::Engine::ObjectRef<Tolq::TQButtonToggle> SoundToggle;
    Tolq::Engine::ObjectRef<Tolq::Engine::Slider> SoundSlider;  // volume 0..1
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> ReplayBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> HomeBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> HelpBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> AnswerBtn;

    // Inside a level the HUD adopts the panel; a panel already placed just becomes visible.
    // Where no HUD takes it (outside a level) the UI canvas does, so it still shows.
    void Show() override;
};

class SetUpPanelCtrl : public Tolq::TQUICtrlTemplate<SetUpPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    // The volume a switch back on returns to when the slider was at zero.
    static constexpr std::int32_t kUnmuteVolume = 60;

    bool soundDirty() const { return m_soundDirty; }
    std::int32_t volume() const { return m_volume; }

protected:
    void created() override;
    void showed() override;
    void hided() override;
    void destoryed() override;

private:
    void updateUserData();
    void onSoundValueChanged(float num);
    void onSoundToggle(bool off);
    void onClickReplay();
    void onClickHome();
    void onClickHelp();
    void onClickAnswer();
    void unbind();

    bool m_soundDirty = false;
    std::int32_t m_volume = 0;
    std::int32_t m_lastVolume = kUnmuteVolume;  // the last audible volume, for the switch
};

}  // namespace Game
