#pragma once
// The UI manager: holds one controller per panel id and drives it from the UI events
// ("TQUICreate", "TQUIShow", "TQUIHide", "TQUIDestory", "UIDestoryAll", "TQUIUserData").
// Other code never calls it to show or hide panels; it publishes those events.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/Variant.h"
#include "framework/ui/TQUIBaseCtrl.h"

namespace Tolq {

class TQEventManager;

class TQUIMananger : public TQSingleton<TQUIMananger> {
public:
    // Subscribes to the six UI tags on TQEventManager::SP(), which must exist by then.
    TQUIMananger();
    // Leaves the bus it listens on (the engine frees the manager at reset and shutdown).
    ~TQUIMananger();

    // Throws when the id is already registered.
    void RegisterUICtrl(std::int32_t id, std::shared_ptr<TQUIBaseCtrl> ctrl);
    // Destroys the controller's view, then forgets the controller.
    void RemoveUICtrl(std::int32_t id);
    TQUIBaseCtrl* GetUICtrl(std::int32_t id) const;
    template <class C>
    C* GetUICtrl(std::int32_t id) const {
        return dynamic_cast<C*>(GetUICtrl(id));
    }

    // The registered panel ids, ascending.
    std::vector<std::int32_t> RegisteredIds() const;

private:
    void subscribe();
    void ensureSubscribed();
    void _onCreateUI(std::string_view tag, Args args);
    void _onShowUI(std::string_view tag, Args args);
    void _onHideUI(std::string_view tag, Args args);
    void _onDestroyUI(std::string_view tag, Args args);
    void _onDestroyUIAll(std::string_view tag, Args args);
    void _onUserData(std::string_view tag, Args args);
    // The controller named by argument 0, held for the length of the call (a listener may
    // remove it re-entrantly); empty when none is registered.
    std::shared_ptr<TQUIBaseCtrl> ctrlOf(std::string_view tag, Args args) const;
    void createUI(TQUIBaseCtrl& ctrl, std::int32_t id);

    std::map<std::int32_t, std::shared_ptr<TQUIBaseCtrl>> m_UIDics;
    TQEventManager* m_bus = nullptr;
};

}  // namespace Tolq
