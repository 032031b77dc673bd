#pragma once
// How to play; content and close control are authored.
#include "framework/ui/TQUICtrlTemplate.h"

namespace Game {

class GuidePanel : public Tolq::TQUIBaseView {
public:
};

class GuidePanelCtrl : public Tolq::TQUICtrlTemplate<GuidePanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
