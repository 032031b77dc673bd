#pragma once
// The current level's answer walkthrough, one picture and text per page. It has no registry
// record, so no UI event opens it; a screen that wants it gives it one (id
// EXUIConfig::AnswerPanel). Shown without a parent, it asks the HUD to adopt it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class AnswerVo;

class AnswerPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::Engine::RectTransform> Box;  // pops in on every show
    Tolq::Engine::ObjectRef<Tolq::Engine::Image> TipImg;
    Tolq::Engine::ObjectRef<Tolq::Engine::Text> TipText;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> NextBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> PreBtn;

    void Show() override;
};

class AnswerPanelCtrl : public Tolq::TQUICtrlTemplate<AnswerPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;

    std::int32_t Page() const { return m_page; }
    // For tests and tools: the page is clamped by the next update.
    void SetPage(std::int32_t page) { m_page = page; }
    void onClickPreBtn();
    void onClickNextBtn();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    void updatePageBtn();
    void updateTip();
    void bindClicks(bool bind);

    std::int32_t m_page = 0;
    std::vector<std::shared_ptr<const AnswerVo>> m_Lists;
};

}  // namespace Game
