#pragma once
// The component on the root of a panel's object tree.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace Tolq {

class TQUIBaseCtrl;
class TQUIVo;

class TQUIBaseView : public Engine::Component {
public:
    void Init(TQUIBaseCtrl* ctrl, const TQUIVo& vo);
    // Unparented views ask the UI canvas to adopt them; parented ones just become active.
    virtual void Show();
    virtual void Hide();
    // For close controls inside the view.
    virtual void CloseView();
    void CtrlDestroy() { m_ctrl.reset(); }

    std::int32_t Oder() const { return m_Oder; }
    std::int32_t UIID() const { return m_uiID; }
    // The owning controller; empty once it let go of this view or no longer exists.
    TQUIBaseCtrl* Ctrl() const;

    // A view destroyed from outside (its scene went away) releases its controller too.
    void OnDestroy() override;

protected:
    std::int32_t m_uiID = 0;
    std::weak_ptr<TQUIBaseCtrl* const> m_ctrl;
    std::int32_t m_Oder = 0;
};

}  // namespace Tolq
