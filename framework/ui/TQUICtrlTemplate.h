#pragma once
// The generic panel controller: loads the view of type T from its registry record on first use,
// shows, hides and destroys it, and calls the hooks panels override, in this order:
//   created()   the view exists and is initialised, before it is shown (bind buttons here)
//   showed()    after every successful Show, also when already shown (read UserData here)
//   hided()     at the start of Hide, before the view is deactivated (the view may be empty)
//   destoryed() while the view is being thrown away; m_view is still set
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneData.h"
#include "framework/ui/TQUIBaseCtrl.h"
#include "framework/ui/TQUIBaseView.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIVo.h"

namespace Tolq {

namespace ui_detail {
// Publishing lives in one translation unit so this header stays free of the event bus.
void PublishUIEvent(const char* tag, std::int32_t id);
void PublishUIEvent(const char* tag, TQUIBaseView* view);
// The prefab of a view resource; throws naming the path when there is none.
std::shared_ptr<Engine::Prefab> LoadViewPrefab(const std::string& url);
// A view root without the controller's view type: destroys it and throws naming the resource.
[[noreturn]] void FailViewType(Engine::GameObject* root, const Engine::Prefab& prefab,
                               const std::type_info& viewType);
// Link() was given an object without the controller's view type.
void WarnLinkWithoutView(const Engine::GameObject* obj, const std::type_info& viewType);
}  // namespace ui_detail

template <class T>
class TQUICtrlTemplate : public TQUIBaseCtrl {
    static_assert(std::is_base_of_v<TQUIBaseView, T>, "a panel's view derives from TQUIBaseView");

public:
    explicit TQUICtrlTemplate(std::shared_ptr<TQUIVo> vo) : m_uivo(std::move(vo)) {
        if (!m_uivo) throw std::invalid_argument("TQUICtrlTemplate: a controller needs its TQUIVo");
        m_isUIRelationShip = true;
    }

    void CreateUI() override {
        if (!m_isLoadingRes && !IsUILoaded()) loadUI();
    }

    void DestoryUI() override {
        // Also for a view whose object is already being destroyed from outside.
        T* view = m_view.Get();
        if (!view) return;
        ui_detail::PublishUIEvent(TQUIEvent::UIRemoveCanvas, view);
        view->CtrlDestroy();
        destoryed();
        m_isShow = false;
        m_isLogicShow = false;
        m_isLoadingRes = false;
        m_userData = Variant();
        m_view.Reset();
        Engine::GameObject::Destroy(view->gameObject());
    }

    bool Show() override {
        m_isLogicShow = true;
        if (m_isLoadingRes || !IsUILoaded()) return false;
        m_isShow = true;
        m_view->Show();
        showed();
        return true;
    }

    void Hide() override {
        m_isShow = false;
        m_isLogicShow = false;
        hided();
        if (IsUILoaded()) m_view->Hide();
    }

    void Link(Engine::GameObject* obj) override {
        if (!obj) return;
        T* incoming = obj->GetComponent<T>();
        if (!incoming) {
            ui_detail::WarnLinkWithoutView(obj, typeid(T));
            return;
        }
        if (m_view.Get() && m_view.Get() != incoming) DestoryUI();
        m_isLoadingRes = false;
        m_isShow = true;
        m_isLogicShow = true;
        m_view = obj->GetComponent<T>();
        m_view->Init(this, *m_uivo);
        created();
    }

    bool CompareView(const TQUIBaseView* view) const override {
        return view && m_view.Get() == view;
    }

    // A view whose object is already being destroyed counts as gone: a show in that frame
    // loads a fresh one.
    bool IsUILoaded() const {
        T* v = m_view.Get();
        return v && !v->IsDestroying();
    }
    const std::shared_ptr<TQUIVo>& UIVo() const { return m_uivo; }
    T* View() const { return m_view.Get(); }

protected:
    // For close controls of a panel.
    virtual void clickCloseUI() { ui_detail::PublishUIEvent(TQUIEvent::UIHide, m_uivo->UIID); }
    virtual void created() {}
    virtual void destoryed() {}
    virtual void showed() {}
    virtual void hided() {}

    // Loads synchronously; an asynchronous override calls loadOver when its load completes.
    virtual void loadUI() {
        m_isLoadingRes = true;
        std::shared_ptr<Engine::Prefab> prefab;
        try {
            prefab = ui_detail::LoadViewPrefab(m_uivo->Url);
        } catch (...) {
            m_isLoadingRes = false;  // a later show retries
            throw;
        }
        loadOver(*prefab);
    }

    void loadOver(const Engine::Prefab& prefab) {
        m_isLoadingRes = false;
        Engine::GameObject* root = prefab.Instantiate(nullptr);  // at the current scene's root
        T* view = root->GetComponent<T>();
        if (!view) ui_detail::FailViewType(root, prefab, typeid(T));
        m_view = view;
        m_view->Init(this, *m_uivo);
        created();
        if (m_isLogicShow) ui_detail::PublishUIEvent(TQUIEvent::UIShow, m_uivo->UIID);
    }

    std::shared_ptr<TQUIVo> m_uivo;
    Engine::ObjectRef<T> m_view;
};

}  // namespace Tolq
