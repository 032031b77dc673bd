/*
 * Keeps subscriptions of handlers to text tags, each owned by a target pointer. An entry is
 * reachable in two ways: by target through m_targetMaps, for adding and removing, and by tag
 * through m_tagMaps, for publishing. Removal happens in two steps: mark disables the call at once
 * but leaves the entry in place, and Update later takes it out of both lists and puts it in m_free
 * for reuse. m_storage owns the entries, so the raw pointers elsewhere stay valid while they are
 * recycled.
 */
#include "framework/core/TQEventManager.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace Tolq {

namespace {
TQEventManager* s_events = nullptr;
}

TQEventManager* TQEventManager::SP() {
    return s_events;
}
void TQEventManager::SetSP(TQEventManager* manager) {
    s_events = manager;
}

// Gives equal texts the same id, counting up from 0 in order of first use, for all managers in the
// process. The map's keys are views into the deque's strings, which do not move when more are
// appended. The table is never freed, so the pointer handed out through stored stays valid.
std::uint32_t TQEventTag::Intern(std::string_view text, const std::string** stored) {
    struct Table {
        std::mutex lock;
        std::deque<std::string> texts;  // stable addresses
        std::unordered_map<std::string_view, std::uint32_t> ids;
    };
    static Table* table = new Table;  // outlives every static TQEventTag
    std::lock_guard<std::mutex> guard(table->lock);
    auto it = table->ids.find(text);
    if (it == table->ids.end()) {
        table->texts.emplace_back(text);
        it = table->ids
                 .emplace(table->texts.back(), static_cast<std::uint32_t>(table->texts.size() - 1))
                 .first;
    }
    if (stored) *stored = &table->texts[it->second];
    return it->second;
}

// Intern writes m_text while m_id is being initialised, so the class must declare m_text before
// m_id; in the other order the nullptr initialiser would run last and wipe it.
TQEventTag::TQEventTag(std::string_view text) : m_text(nullptr), m_id(Intern(text, &m_text)) {}

TQEventManager::~TQEventManager() {
    // Destroying a manager that has already been replaced leaves the new one set.
    if (s_events == this) s_events = nullptr;
}

TQEventEntry* TQEventManager::_findTagToEntry(const List& list, std::string_view tag) {
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]->m_tag == tag) return list[i];
    return nullptr;
}

void TQEventManager::AddEvent(std::string_view tag, const TQEventHandler& handler,
                              const void* target) {
    if (!target) throw std::invalid_argument("TQEventManager::AddEvent: no owner (target)");
    if (!handler) throw std::invalid_argument("TQEventManager::AddEvent: no handler");

    List& owned = m_targetMaps.FindOrAdd(target);
    if (TQEventEntry* entry = _findTagToEntry(owned, tag)) {
        // The first subscription wins; a marked one comes back to life with its old callback.
        if (entry->m_isDirty) {
            entry->m_isDirty = false;
            // mark cleared only the thunk in the call list; the entry kept its handler, so the
            // call can be restored from there.
            entry->m_list->calls[entry->m_tagIndex].thunk = entry->m_func.RawThunk();
            auto it = std::find(m_removeList.begin(), m_removeList.end(), entry);
            // Left in the list, the revived entry would be taken out by the next Update.
            if (it != m_removeList.end()) m_removeList.erase(it);
        }
        return;
    }
    owned.push_back(_addListenerMap(tag, handler, target));
}

TQEventEntry* TQEventManager::_addListenerMap(std::string_view tag, const TQEventHandler& handler,
                                              const void* target) {
    auto it = m_tagMaps.find(tag);
    if (it == m_tagMaps.end()) {
        it = m_tagMaps.emplace(std::string(tag), TagList{}).first;
        const std::string* text = nullptr;
        const std::uint32_t id = TQEventTag::Intern(tag, &text);
        it->second.text = *text;
        // Ids are shared by the whole process, so this manager may meet them with gaps: with 3
        // slots and id 5 the vector grows to 6, and the slots between stay null.
        if (id >= m_listsById.size()) m_listsById.resize(id + 1, nullptr);
        m_listsById[id] = &it->second;
    }
    TagList& list = it->second;

    TQEventEntry* entry;
    if (!m_free.empty()) {
        entry = m_free.back();
        m_free.pop_back();
        entry->m_tag.assign(tag);  // reuses the old tag's buffer
        entry->m_target = target;
        entry->m_func = handler;
        entry->m_isDirty = false;
    } else {
        m_storage.push_back(std::make_unique<TQEventEntry>(tag, target, handler));
        entry = m_storage.back().get();
        // The clean-up returns entries here and marking appends to the removal list: neither
        // may grow a vector in steady state.
        Detail::ReserveFor(m_free, m_storage.size());
        Detail::ReserveFor(m_removeList, m_storage.size());
    }
    // entries and calls run in parallel, and m_tagIndex is the position in both: the fourth
    // subscription to a tag gets 3. Whatever moves one must move the other.
    entry->m_tagIndex = list.entries.size();
    entry->m_list = &list;
    list.entries.push_back(entry);
    list.calls.push_back({handler.RawReceiver(), handler.RawThunk()});
    return entry;
}

void TQEventManager::mark(TQEventEntry* entry) {
    // An entry may be in m_removeList only once; a second copy would put it in m_free twice and
    // hand it to two subscriptions.
    if (entry->m_isDirty) return;
    entry->m_isDirty = true;
    entry->m_list->calls[entry->m_tagIndex].thunk = nullptr;
    m_removeList.push_back(entry);
    m_isRemoveDirty = true;
}

void TQEventManager::RemoveEvent(std::string_view tag, const void* target) {
    List* owned = m_targetMaps.Find(target);
    if (!owned) return;
    if (TQEventEntry* entry = _findTagToEntry(*owned, tag)) mark(entry);
}

void TQEventManager::RemoveAllEvent(const void* target) {
    List* owned = m_targetMaps.Find(target);
    if (!owned || owned->empty()) return;
    // Marking does not change the owner's list, so it can be walked directly.
    for (std::size_t i = owned->size(); i-- > 0;) mark((*owned)[i]);
    m_isRemoveDirty = true;
}

void TQEventManager::ExecuteEvent(std::string_view tag, Args args) {
    auto it = m_tagMaps.find(tag);
    if (it == m_tagMaps.end()) return;
    _publish(it->second, args);
}

void TQEventManager::_arrRemoveItem(List& list, TQEventEntry* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Swap with the last: no shifting, and the last subscription takes the removed one's place.
    *it = list.back();
    list.pop_back();
}

// The same swap-with-last as _arrRemoveItem, with the position known instead of searched for.
void TQEventManager::_removeFromTagList(TagList& list, TQEventEntry* item) {
    List& entries = list.entries;
    std::size_t i = item->m_tagIndex;
    // The stored index is checked before use, and a linear search stands in if it does not match.
    if (i >= entries.size() || entries[i] != item) {
        auto it = std::find(entries.begin(), entries.end(), item);
        if (it == entries.end()) return;
        i = static_cast<std::size_t>(it - entries.begin());
    }
    entries[i] = entries.back();
    // Removing index 1 of four moves the last entry from 3 to 1, so its index must follow. This
    // comes before the pop because, when the item is itself the last, i is out of range
    // afterwards.
    entries[i]->m_tagIndex = i;
    entries.pop_back();
    list.calls[i] = list.calls.back();
    list.calls.pop_back();
}

void TQEventManager::Update() {
    // A listener that calls the clean-up mid-publication would pull entries from under the walk;
    // the removals then simply wait for the next clean-up.
    if (!m_isRemoveDirty || m_publishing > 0) return;
    for (std::size_t i = m_removeList.size(); i-- > 0;) {
        TQEventEntry* entry = m_removeList[i];
        List* owned = m_targetMaps.Find(entry->m_target);
        if (!owned) continue;
        _arrRemoveItem(*owned, entry);
        _removeFromTagList(*entry->m_list, entry);
        // An owner with no subscriptions left loses its map slot. This needs m_target, so it comes
        // before the field is cleared, and owned must not be used after it.
        if (owned->empty()) m_targetMaps.Drop(entry->m_target);
        entry->m_isDirty = false;
        entry->m_func.Reset();
        entry->m_target = nullptr;
        m_free.push_back(entry);
    }
    m_removeList.clear();
    m_isRemoveDirty = false;
}

std::size_t TQEventManager::ListenerCount(std::string_view tag) const {
    auto it = m_tagMaps.find(tag);
    // Marked entries still count until Update removes them, whereas HasEvent reports them as gone
    // at once.
    return it == m_tagMaps.end() ? 0 : it->second.calls.size();
}

bool TQEventManager::HasEvent(std::string_view tag, const void* target) const {
    const List* owned = m_targetMaps.Find(target);
    if (!owned) return false;
    const TQEventEntry* entry = _findTagToEntry(*owned, tag);
    return entry && !entry->m_isDirty;
}

}  // namespace Tolq
