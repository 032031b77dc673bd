#pragma once
// A rewarded video for the answer of the current story step: every show asks for a video, and a
// video watched to the end hides the panel and plays the answer in the dialogue panel. Both
// buttons ask for the video again (after one closed early).
#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "framework/ui/TQUICtrlTemplate.h"

namespace Tolq {
class TQButtonScale;
}  // namespace Tolq

namespace Game {

class TipGuidPanel : public Tolq::TQUIBaseView {
public:
    // Set in the prefab.
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> AdsBtn;
    Tolq::Engine::ObjectRef<Tolq::TQButtonScale> GetAnswerBtn;
};

class TipGuidPanelCtrl : public Tolq::TQUICtrlTemplate<TipGuidPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
    void GetAnswer();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    void askVideo();
    void onTipHandle(std::string_view tag, Tolq::Args args);
    void bindClicks(bool bind);
};

}  // namespace Game
