/*
 * Shows native dialogs through static Java calls and routes their results back to C++ handlers.
 * The three Show methods each build a record and pass it to show, which files it in _delegates
 * under the id Java returns. A dialog ends either by a message from Java, through OnSubmit or
 * OnCancel into finish, or by DissmissDialog from the C++ side. Both ways take the record out of
 * the map before its handler runs, so a second report for the same id finds nothing and only logs
 * a warning.
 */
#include "sdk/plugin/TQDialogManager.h"

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/java/JavaBridge.h"
#include "framework/utility/TQUtility.h"

namespace Tolq {

namespace Java = Engine::Java;

TQNativeDialog::TQNativeDialog(std::string title, std::string msg, std::string ok,
                               std::string close, TQDialogHandle handle)
    : Title(std::move(title)),
      Msg(std::move(msg)),
      Close(std::move(close)),
      Ok(std::move(ok)),
      Handle(std::move(handle)) {}

void TQNativeDialog::onClose(bool b) {
    if (!Handle) return;
    // The handler is copied out and the member cleared before the call, so a handler that leads
    // back to this dialog's onClose finds nothing left to run.
    auto handle = Handle;
    Handle.Reset();
    handle(b);
}

void TQNativeDialog::Destroy() {
    // Without the test, a dialog that was never shown would send -1 to Java and log an undefined
    // id.
    if (ID != -1) TQDialogManager::SP()->DissmissDialog(ID);
}

TQDialogManager* TQDialogManager::SP() {
    if (auto* m = _instance.Get()) return m;
    auto* go = Engine::GameObject::Create(ObjectName);
    go->SetHideInHierarchy(true);
    Engine::GameObject::DontDestroyOnLoad(go);
    auto* m = go->AddComponent<TQDialogManager>();
    m->setUp();
    _instance = m;
    return m;
}

// Runs only when SP makes the manager, so the language is read once and a later change of language
// leaves these texts as they are.
void TQDialogManager::setUp() {
    if (TQUtility::IsChinese()) {
        DisLable = "您喜欢这个游戏吗？请给这款游戏评分吧！";
        OKLable = "立刻评价";
        CancelLable = "残忍拒绝";
    } else {
        DisLable = "Do you like this game？Please rate this game！";
        OKLable = "OK";
        CancelLable = "Cancel";
    }
    _delegates.clear();
}

void TQDialogManager::Destroy() {
    // The handlers are dropped without being called. If Java later reports one of these ids,
    // finish logs it as undefined.
    _delegates.clear();
}

std::shared_ptr<TQNativeDialog> TQDialogManager::show(
    std::shared_ptr<TQNativeDialog> dialog, std::string_view method,
    std::initializer_list<std::string_view> texts) {
    // The texts become the Java arguments in the order given, so each Show method must list them
    // as its Java method expects them.
    std::vector<Java::Value> args(texts.begin(), texts.end());
    Java::Value id = Java::Class(Java::PluginClassName("TQDialogManager")).CallStatic(method, args);
    // Without a Java side nothing was shown: the record keeps id -1 and is not held.
    if (id.IsNull()) return dialog;
    // If Java answers 7, the record is filed under 7 and a later OnSubmit("7") finds it. The map
    // shares ownership, so the handler still runs when the caller drops the returned pointer.
    dialog->ID = id.AsInt();
    // A reused id replaces the older record, whose handler then never runs.
    _delegates[dialog->ID] = dialog;
    return dialog;
}

std::shared_ptr<TQNativeDialog> TQDialogManager::ShowDialog(const std::string& title,
                                                            const std::string& msg,
                                                            TQDialogHandle handle) {
    // Texts for buttons this kind of dialog lacks stay empty in the record and are not sent to
    // Java.
    auto d = std::make_shared<TQNativeDialog>(title, msg, "", "", std::move(handle));
    return show(std::move(d), "TQShowDialog", {title, msg});
}

std::shared_ptr<TQNativeDialog> TQDialogManager::ShowDialogClose(const std::string& title,
                                                                 const std::string& msg,
                                                                 const std::string& close,
                                                                 TQDialogHandle handle) {
    auto d = std::make_shared<TQNativeDialog>(title, msg, "", close, std::move(handle));
    return show(std::move(d), "TQShowDialogClose", {title, msg, close});
}

std::shared_ptr<TQNativeDialog> TQDialogManager::ShowDialogOK(const std::string& title,
                                                              const std::string& msg,
                                                              const std::string& ok,
                                                              const std::string& close,
                                                              TQDialogHandle handle) {
    auto d = std::make_shared<TQNativeDialog>(title, msg, ok, close, std::move(handle));
    return show(std::move(d), "TQShowDialogOK", {title, msg, ok, close});
}

void TQDialogManager::DissmissDialog(int id) {
    // Java is told first, even when the id is not in the map, since the map only decides whether a
    // handler is left to call.
    Java::Class(Java::PluginClassName("TQDialogManager")).CallStatic("TQDissmissDialog", {id});
    auto it = _delegates.find(id);
    if (it == _delegates.end()) {
        Log::Warning(Cat("undefined id:", id));
        return;
    }
    // This copy keeps the record alive after the erase. The handler gets false, the same answer as
    // a cancel.
    auto dialog = it->second;
    _delegates.erase(it);
    dialog->onClose(false);
}

void TQDialogManager::finish(const std::string& idStr, bool result) {
    int id = 0;
    // The whole text must be one decimal int. "12" gives 12, while "12x" stops before the x and is
    // refused, as are an empty text and a number too large for int.
    auto [end, ec] = std::from_chars(idStr.data(), idStr.data() + idStr.size(), id);
    auto it = ec == std::errc() && end == idStr.data() + idStr.size() ? _delegates.find(id)
                                                                      : _delegates.end();
    if (it == _delegates.end()) {
        Log::Warning("undefined id:" + idStr);
        return;
    }
    // Out of the map first: the handler may show the next dialog, which can reuse the id.
    auto dialog = it->second;
    _delegates.erase(it);
    dialog->onClose(result);
}

void TQDialogManager::OnSubmit(const std::string& idStr) {
    finish(idStr, true);
}
void TQDialogManager::OnCancel(const std::string& idStr) {
    finish(idStr, false);
}

}  // namespace Tolq

TOLQ_COMPONENT(Tolq::TQDialogManager, "TQDialogManager") {
    // These names are the message words the Java side sends, so renaming one here cuts off its
    // dialog results.
    t.Message("OnSubmit", &Tolq::TQDialogManager::OnSubmit);
    t.Message("OnCancel", &Tolq::TQDialogManager::OnCancel);
}
