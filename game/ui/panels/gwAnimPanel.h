#pragma once
// The win celebration; no behaviour of its own.
#include "framework/ui/TQUICtrlTemplate.h"

namespace Game {

class gwAnimPanel : public Tolq::TQUIBaseView {
public:
};

class gwAnimPanelCtrl : public Tolq::TQUICtrlTemplate<gwAnimPanel> {
public:
    using TQUICtrlTemplate::TQUICtrlTemplate;
};

}  // namespace Game
