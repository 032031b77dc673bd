/*
 * Keeps the panel controllers by id and drives them from the UI events on the bus. Apart from
 * destroy-all, the handlers take the id from argument 0 and ignore ids that have no controller.
 * Showing an unloaded panel takes two rounds: Show returns false, createUI loads the view, and the
 * template's loadOver publishes UIShow again, which then succeeds.
 */
#include "framework/ui/TQUIMananger.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "framework/core/TQEventManager.h"
#include "framework/ui/TQUIEvent.h"

namespace Tolq {

namespace {
std::int32_t idOf(std::string_view tag, Args args) {
    if (args.empty())
        throw std::invalid_argument(
            Cat("TQUIMananger: \"", tag, "\" needs the panel id as argument 0"));
    const Variant& v = args[0];
    // The kind has to match exactly; other kinds throw instead of being converted.
    if (v.GetKind() != Variant::Kind::Int32)
        throw std::invalid_argument(Cat("TQUIMananger: \"", tag,
                                        "\" argument 0 must be an int32 panel id, got ",
                                        v.KindName()));
    return v.AsInt();
}
}  // namespace

TQUIMananger::TQUIMananger() {
    subscribe();
}

TQUIMananger::~TQUIMananger() {
    // The bus may have been replaced or be gone, so m_bus is only compared here, and the call goes
    // through the current pointer.
    if (TQEventManager* bus = TQEventManager::SP(); bus && bus == m_bus) bus->RemoveAllEvent(this);
}

void TQUIMananger::subscribe() {
    TQEventManager* bus = TQEventManager::SP();
    if (!bus)
        throw std::logic_error(
            "TQUIMananger: the event bus does not exist yet (TQEventManager::SP)");
    m_bus = bus;
    bus->AddEvent(TQUIEvent::UICreate, TQEventHandler::Bind<&TQUIMananger::_onCreateUI>(this),
                  this);
    bus->AddEvent(TQUIEvent::UIShow, TQEventHandler::Bind<&TQUIMananger::_onShowUI>(this), this);
    bus->AddEvent(TQUIEvent::UIHide, TQEventHandler::Bind<&TQUIMananger::_onHideUI>(this), this);
    bus->AddEvent(TQUIEvent::UIDestory, TQEventHandler::Bind<&TQUIMananger::_onDestroyUI>(this),
                  this);
    bus->AddEvent(TQUIEvent::UIDestoryAll,
                  TQEventHandler::Bind<&TQUIMananger::_onDestroyUIAll>(this), this);
    bus->AddEvent(TQUIEvent::UIUserData, TQEventHandler::Bind<&TQUIMananger::_onUserData>(this),
                  this);
}

void TQUIMananger::ensureSubscribed() {
    // A new bus (a restarted director in tests and tools) gets the manager's subscriptions too.
    TQEventManager* bus = TQEventManager::SP();
    // The address alone is not enough: a new bus can be allocated where the old one stood, and
    // then only HasEvent shows that the subscriptions are missing.
    if (bus && (bus != m_bus || !bus->HasEvent(TQUIEvent::UIShow, this))) subscribe();
}

void TQUIMananger::RegisterUICtrl(std::int32_t id, std::shared_ptr<TQUIBaseCtrl> ctrl) {
    ensureSubscribed();
    if (!ctrl) throw std::invalid_argument(Cat("TQUIMananger: empty controller for panel id ", id));
    // emplace keeps the existing entry, so a duplicate id throws and leaves the first controller
    // in place.
    if (!m_UIDics.emplace(id, std::move(ctrl)).second)
        throw std::invalid_argument(Cat("TQUIMananger: panel id ", id, " is already registered"));
}

void TQUIMananger::RemoveUICtrl(std::int32_t id) {
    auto it = m_UIDics.find(id);
    if (it == m_UIDics.end()) return;
    // This copy keeps the controller alive if a hook run by DestoryUI removes the same id from the
    // map.
    std::shared_ptr<TQUIBaseCtrl> ctrl = it->second;
    ctrl->DestoryUI();
    m_UIDics.erase(id);  // DestoryUI may have changed the map
}

TQUIBaseCtrl* TQUIMananger::GetUICtrl(std::int32_t id) const {
    auto it = m_UIDics.find(id);
    return it == m_UIDics.end() ? nullptr : it->second.get();
}

std::vector<std::int32_t> TQUIMananger::RegisteredIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& [id, ctrl] : m_UIDics) ids.push_back(id);
    return ids;
}

// Returns a shared owner rather than a raw pointer, so the controller outlives the handler's call
// even if it is removed meanwhile.
std::shared_ptr<TQUIBaseCtrl> TQUIMananger::ctrlOf(std::string_view tag, Args args) const {
    auto it = m_UIDics.find(idOf(tag, args));
    return it == m_UIDics.end() ? nullptr : it->second;
}

void TQUIMananger::createUI(TQUIBaseCtrl& ctrl, std::int32_t id) {
    // A broken or missing view resource must not end the game: the panel stays unshown (still
    // asked to be shown, so a later show retries) and the error names the resource.
    try {
        ctrl.CreateUI();
    } catch (const std::exception& e) {
        Log::Error(Cat("TQUIMananger: panel ", id, " not shown: ", e.what()));
    }
}

void TQUIMananger::_onCreateUI(std::string_view tag, Args args) {
    if (auto ctrl = ctrlOf(tag, args)) createUI(*ctrl, args[0].AsInt());
}

void TQUIMananger::_onShowUI(std::string_view tag, Args args) {
    // While a load is running Show also returns false; the template's CreateUI then does nothing,
    // and the finished load publishes the show.
    if (auto ctrl = ctrlOf(tag, args))
        if (!ctrl->Show()) createUI(*ctrl, args[0].AsInt());
}

void TQUIMananger::_onHideUI(std::string_view tag, Args args) {
    // IsShow also counts a panel still waiting for its view, so hiding it during a load cancels
    // the pending show.
    if (auto ctrl = ctrlOf(tag, args))
        if (ctrl->IsShow()) ctrl->Hide();
}

void TQUIMananger::_onDestroyUI(std::string_view tag, Args args) {
    if (auto ctrl = ctrlOf(tag, args)) ctrl->DestoryUI();
}

void TQUIMananger::_onDestroyUIAll(std::string_view, Args) {
    // By key, so a hook that registers or removes controllers does not break the walk.
    for (auto it = m_UIDics.begin(); it != m_UIDics.end();) {
        const std::int32_t id = it->first;
        std::shared_ptr<TQUIBaseCtrl> ctrl = it->second;
        ctrl->DestoryUI();
        // Continues at the next larger id in the map as it is now. With ids 1, 3 and 5, a hook at
        // 3 that registers 4 has it visited next, while a new 2 is passed over.
        it = m_UIDics.upper_bound(id);
    }
}

void TQUIMananger::_onUserData(std::string_view tag, Args args) {
    // Arguments are checked before the lookup, so a malformed event throws even for an unknown
    // panel.
    const std::int32_t id = idOf(tag, args);
    if (args.size() < 2)
        throw std::invalid_argument(
            Cat("TQUIMananger: \"", tag, "\" needs [id, value], got ", args.size(), " argument"));
    auto it = m_UIDics.find(id);
    // Publish the value before the UIShow whose showed() hook reads it; the template drops it when
    // it destroys a view.
    if (it != m_UIDics.end()) it->second->SetUserData(args[1]);
}

}  // namespace Tolq
