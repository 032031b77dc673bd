#pragma once
// Narration, one line at a time, with previous and next.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class SayTextVo;
class SayVo;

class StoryPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> PreBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> storyText;
};

// Narrates the block of the SayInit handed over as user data, one line per page; paging past
// the last line goes on with the block's nextID, or closes the panel. On each show the HUD is
// told which story step of the level this is.
class StoryPanelCtrl : public Tolq::TQUICtrlTemplate<StoryPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    // The line colour by the line's colour name; unknown names are blue.
    static Tolq::Engine::Color LineColor(std::string_view name);

    void Init(std::int32_t sayID);
    void PreBtn();
    void NextBtn();
    void btnClick(bool isnext);
    void setText(std::int32_t id);

    const SayVo* CurSay() const { return m_CurSay.get(); }
    std::int32_t TextIndex() const { return m_textIndex; }

protected:
    void created() override;
    void showed() override;

private:
    void showPreBtn(bool show);

    std::shared_ptr<const SayTextVo> m_text;
    std::shared_ptr<const SayVo> m_CurSay;
    std::int32_t m_textIndex = -1;
};

}  // namespace Game
