/*
 * Implements the view's side of a panel, together with the helpers the controller template needs
 * but keeps out of its header. A view does not hide itself through its controller: CloseView
 * publishes an event, and the manager on the bus finds the controller by id. The controller is
 * held through a weak handle that is locked on each use, so a view that outlives it gets null.
 */
#include "framework/ui/TQUIBaseView.h"

#include <string>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUICtrlTemplate.h"
#include "framework/ui/TQUIEvent.h"
#include "framework/ui/TQUIVo.h"

namespace Tolq {

using namespace Engine;

namespace ui_detail {

// The id travels as an int32 Variant, the one kind TQUIMananger accepts as argument 0.
void PublishUIEvent(const char* tag, std::int32_t id) {
    const Variant args[1] = {Variant(id)};
    TQEventManager::SP()->ExecuteEvent(tag, Args(args));
}

void PublishUIEvent(const char* tag, TQUIBaseView* view) {
    const Variant args[1] = {Variant(static_cast<Object*>(view))};
    TQEventManager::SP()->ExecuteEvent(tag, Args(args));
}

std::shared_ptr<Prefab> LoadViewPrefab(const std::string& url) {
    std::shared_ptr<Prefab> prefab = Prefab::LoadResource(url);
    if (!prefab) {
        const std::string what = Cat("TQUICtrlTemplate: no view resource \"", url, "\" (", url,
                                     ".prefab.json under the resources)");
        // Thrown rather than returned as null, so loadUI can clear its loading flag and
        // TQUIMananger::createUI can log the text.
        throw ContentError({url + ".prefab.json"}, what, what);
    }
    return prefab;
}

namespace {
std::string typeNameOf(const std::type_info& t) {
    const TypeInfo* info = ComponentRegistry::Find(std::type_index(t));
    // A type without a registration falls back to the compiler's own spelling of its name.
    return info ? info->name : t.name();
}
}  // namespace

void FailViewType(GameObject* root, const Prefab& prefab, const std::type_info& viewType) {
    // The tree is already instantiated in the scene; without this the throw would leave it there
    // with no owner.
    GameObject::DestroyImmediate(root);
    throw SceneDataError({prefab.ResourcePath() + ".prefab.json"},
                         Cat("the root object has no ", typeNameOf(viewType), " component"));
}

void WarnLinkWithoutView(const GameObject* obj, const std::type_info& viewType) {
    Log::Warning(Cat("TQUILink: object \"", obj->PathFrom(), "\" has no ", typeNameOf(viewType),
                     " component; nothing linked"));
}

}  // namespace ui_detail

void TQUIBaseView::Init(TQUIBaseCtrl* ctrl, const TQUIVo& vo) {
    m_ctrl = ctrl ? ctrl->WeakHandle() : std::weak_ptr<TQUIBaseCtrl* const>();
    m_uiID = vo.UIID;
    m_Oder = vo.Order;
}

void TQUIBaseView::Show() {
    if (!gameObject()->parent())
        ui_detail::PublishUIEvent(TQUIEvent::UIAddCanvas, this);
    else
        gameObject()->SetActive(true);
}

void TQUIBaseView::Hide() {
    gameObject()->SetActive(false);
}

void TQUIBaseView::CloseView() {
    ui_detail::PublishUIEvent(TQUIEvent::UIHide, m_uiID);
}

TQUIBaseCtrl* TQUIBaseView::Ctrl() const {
    const std::shared_ptr<TQUIBaseCtrl* const> ctrl = m_ctrl.lock();
    return ctrl ? *ctrl : nullptr;
}

void TQUIBaseView::OnDestroy() {
    // CompareView spares a controller that has since taken another view. When DestoryUI itself
    // started the destruction, CtrlDestroy has already emptied the handle, so it is not entered
    // twice.
    if (TQUIBaseCtrl* ctrl = Ctrl(); ctrl && ctrl->CompareView(this)) ctrl->DestoryUI();
    m_ctrl.reset();
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQUIBaseView, "TQUIBaseView") {}
