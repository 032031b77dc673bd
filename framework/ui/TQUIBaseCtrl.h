#pragma once
// Base of every panel controller: the show flags and the one value handed to a panel.
#include <memory>

#include "engine/core/Variant.h"

namespace Tolq {

namespace Engine {
class GameObject;
}
class TQUIBaseView;

class TQUIBaseCtrl {
public:
    TQUIBaseCtrl() = default;
    TQUIBaseCtrl(const TQUIBaseCtrl&) = delete;
    TQUIBaseCtrl& operator=(const TQUIBaseCtrl&) = delete;
    virtual ~TQUIBaseCtrl() = default;

    // What views hold of their controller: it expires with the controller, so a view whose
    // destruction is still pending never reaches a controller removed meanwhile.
    std::weak_ptr<TQUIBaseCtrl* const> WeakHandle() const { return m_handle; }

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

private:
    const std::shared_ptr<TQUIBaseCtrl* const> m_handle =
        std::make_shared<TQUIBaseCtrl* const>(this);
};

}  // namespace Tolq
