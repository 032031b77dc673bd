#pragma once
// Base of every panel controller: the show flags and the one value handed to a panel.
#include "engine/core/Variant.h"

namespace Tolq {

namespace Engine {
class GameObject;
}
class TQUIBaseView;

class TQUIBaseCtrl {
public:
    virtual ~TQUIBaseCtrl() = default;

    // Shown, or asked to be shown while the view is not there yet.
    bool IsShow() const { return m_isShow || m_isLogicShow; }
    bool IsLogicShow() const { return m_isLogicShow; }
    bool IsUIRelationShip() const { return m_isUIRelationShip; }
    const Variant& UserData() const { return m_userData; }
    void SetUserData(Variant value) { m_userData = std::move(value); }

    virtual void CreateUI() {}
    virtual void DestoryUI() {}
    // True when the view was shown now; false when it has to be created first.
    virtual bool Show() { return false; }
    virtual void Hide() {}
    virtual void Link(Engine::GameObject* obj) {}
    virtual bool CompareView(const TQUIBaseView* view) const { return false; }

protected:
    bool m_isShow = false;
    bool m_isLogicShow = false;
    bool m_isLoadingRes = false;
    bool m_isUIRelationShip = false;
    Variant m_userData;
};

}  // namespace Tolq
