#pragma once
// A character's lines, typed out, while the camera zooms in.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class SayTextVo;
class SayVo;

class SayPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> otherBtn;  // the close area
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> SayText;
    std::vector<Tolq::Engine::ObjectRef<Tolq::Engine::Image>>
        CharactarsImg;  // the character pictures
    Tolq::Engine::ObjectRef<Tolq::Engine::GameObject> ContinueText;
};

// Plays the SayInit handed over as user data. Each press of NextBtn types the next line; after
// the last line the block chains to its nextID or, for a choice, reports the choice to the story
// manager. A choice that is not the level's current one plays its misleading block instead. In
// auto mode the lines play by themselves on the persistent timer host, so hiding the panel does
// not stop them.
class SayPanelCtrl : public Tolq::TQUICtrlTemplate<SayPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    // The line colour by the line's colour name; unknown names are black.
    static Tolq::Engine::Color LineColor(std::string_view name);

    void Hide() override;
    void Init(std::int32_t sayID, bool isCloseCameraMove, bool isAuto);
    void btnClick();
    void setText(std::int32_t id);
    void GetAnswer();
    Tolq::Engine::Routine AutoEnd(std::int32_t count);

    const SayVo* CurSay() const { return m_CurSay.get(); }
    std::int32_t TextIndex() const { return m_textIndex; }
    // Seconds the current line takes to type.
    float TypingSeconds() const { return m_speed; }

protected:
    void showed() override;

private:
    void startAuto();
    void stopAuto();

    std::shared_ptr<const SayTextVo> m_text;
    std::shared_ptr<const SayVo> m_CurSay;
    std::int32_t m_textIndex = 0;
    Tolq::Engine::RoutineHandle m_AutoRun = 0;
    float m_speed = 0;
};

}  // namespace Game
