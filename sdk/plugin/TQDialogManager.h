#pragma once
// Native dialogs shown by the plug-in. The Java side reports the end of a dialog by sending
// "OnSubmit" or "OnCancel" with the dialog id in decimal to the persistent object
// "TQDialogManager"; the manager then calls the dialog's handler once and forgets it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

namespace Tolq {

using TQDialogHandle = Delegate<void(bool)>;

class TQNativeDialog {
public:
    TQNativeDialog(std::string title, std::string msg, std::string ok, std::string close,
                   TQDialogHandle handle);

    int ID = -1;  // -1 until the dialog is shown
    std::string Title, Msg, Close, Ok;
    TQDialogHandle Handle;

    // Calls the handler with b and clears it, so a dialog reports at most once.
    void onClose(bool b);
    // Dismisses the dialog when it was shown.
    void Destroy();
};

class TQDialogManager : public Engine::Component {
public:
    static constexpr const char* ObjectName = "TQDialogManager";

    // The manager on its hidden persistent object, made on first use.
    static TQDialogManager* SP();

    // Rating prompt texts in the device language.
    std::string DisLable, OKLable, CancelLable;

    void Init() {}
    void Destroy();

    std::shared_ptr<TQNativeDialog> ShowDialog(const std::string& title, const std::string& msg,
                                               TQDialogHandle handle = {});
    std::shared_ptr<TQNativeDialog> ShowDialogClose(const std::string& title,
                                                    const std::string& msg,
                                                    const std::string& close,
                                                    TQDialogHandle handle = {});
    std::shared_ptr<TQNativeDialog> ShowDialogOK(const std::string& title, const std::string& msg,
                                                 const std::string& ok, const std::string& close,
                                                 TQDialogHandle handle = {});
    void DissmissDialog(int id);

    // Messages from the Java side.
    void OnSubmit(const std::string& idStr);
    void OnCancel(const std::string& idStr);

    std::size_t OpenCount() const { return _delegates.size(); }

private:
    void setUp();
    std::shared_ptr<TQNativeDialog> show(std::shared_ptr<TQNativeDialog> dialog,
                                         std::string_view method,
                                         std::initializer_list<std::string_view> texts);
    void finish(const std::string& idStr, bool result);

    static inline Engine::ObjectRef<TQDialogManager> _instance;
    std::map<int, std::shared_ptr<TQNativeDialog>> _delegates;
};

}  // namespace Tolq
