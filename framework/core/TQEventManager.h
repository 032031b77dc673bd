#pragma once
// The event bus: listeners subscribe to string tags on behalf of an owner and are called
// synchronously, newest subscription first, when the tag is published. Unsubscribing takes effect
// for dispatch at once; the bookkeeping waits for Update(), so every operation is safe from inside
// a listener. Publishing allocates nothing. See docs/framework-core.md.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Variant.h"
#include "framework/core/detail/OwnerTable.h"

namespace Tolq {

// Called with the published tag and the publisher's arguments (shared by all listeners).
using TQEventHandler = Delegate<void(std::string_view tag, Tolq::Args args)>;

// A tag interned once, for publishers on hot paths: publishing through it skips hashing the text
// (`static const TQEventTag kShow("TQUIShow"); bus.ExecuteEvent(kShow, args);`). Equal texts get
// the same id in the whole process; ids are never reused.
class TQEventTag {
public:
    explicit TQEventTag(std::string_view text);
    std::string_view str() const { return *m_text; }
    std::uint32_t id() const { return m_id; }
    // The id of a text, interning it if new (thread-safe).
    static std::uint32_t Intern(std::string_view text, const std::string** stored = nullptr);

private:
    const std::string* m_text;
    std::uint32_t m_id;
};

class TQEventEntry;

namespace Detail {
// A tag's subscriptions in dispatch order. A publication reads only `calls`: the bare call of
// each entry, with a null thunk while the entry is marked, so it walks one small array.
struct EventTagList {
    struct Call {
        void* receiver;
        TQEventHandler::Thunk thunk;
    };
    std::vector<Call> calls;
    std::vector<TQEventEntry*> entries;  // same positions as calls
    std::string_view text;               // the interned text, handed to listeners
};
}  // namespace Detail

class TQEventEntry {
public:
    TQEventEntry(std::string_view tag, const void* target, const TQEventHandler& func)
        : m_tag(tag), m_target(target), m_func(func) {}
    TQEventEntry(const TQEventEntry&) = delete;
    TQEventEntry& operator=(const TQEventEntry&) = delete;

    const std::string& tag() const { return m_tag; }
    const void* target() const { return m_target; }
    const TQEventHandler& func() const { return m_func; }
    // True while the subscription waits for the clean-up; publications skip it.
    bool isDirty() const { return m_isDirty; }

    void Execute(Args args) const { m_func(m_tag, args); }

private:
    friend class TQEventManager;
    std::string m_tag;
    const void* m_target;
    TQEventHandler m_func;
    bool m_isDirty = false;
    std::size_t m_tagIndex = 0;  // position in its tag's list, so removal needs no search
    Detail::EventTagList* m_list = nullptr;
};

class TQEventManager {
public:
    // The one event bus, set by the director at start-up.
    static TQEventManager* SP();
    static void SetSP(TQEventManager* manager);

    TQEventManager() = default;
    ~TQEventManager();
    TQEventManager(const TQEventManager&) = delete;
    TQEventManager& operator=(const TQEventManager&) = delete;

    // One subscription per (owner, tag): a second AddEvent keeps the first callback.
    void AddEvent(std::string_view tag, const TQEventHandler& handler, const void* target);
    void RemoveEvent(std::string_view tag, const void* target);
    void RemoveAllEvent(const void* target);

    // Publishes now; returns when every listener has run.
    void ExecuteEvent(std::string_view tag, Args args = {});
    void ExecuteEvent(const TQEventTag& tag, Args args = {}) {
        const std::uint32_t id = tag.id();
        if (id < m_listsById.size())
            if (TagList* list = m_listsById[id]) _publish(*list, args);
    }
    // ExecuteEvent("TQUIShow", {Variant(3), Variant(true)}): the arguments live on the caller's
    // stack for the duration of the call.
    void ExecuteEvent(std::string_view tag, std::initializer_list<Variant> args) {
        ExecuteEvent(tag, Args(args.begin(), args.size()));
    }

    // The per-frame clean-up of removed subscriptions.
    void Update();

    // Live and marked subscriptions of a tag, in list order (tools and tests).
    std::size_t ListenerCount(std::string_view tag) const;
    std::size_t OwnerCount() const { return m_targetMaps.Size(); }
    bool HasEvent(std::string_view tag, const void* target) const;

private:
    using List = std::vector<TQEventEntry*>;
    using TagList = Detail::EventTagList;
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    void _publish(const TagList& list, Args args) {
        // Map nodes never move, so the list stays valid while listeners subscribe to new tags.
        // Newest first. Subscriptions made during the walk are appended beyond the start index
        // and wait for the next publication; nothing leaves the list until the clean-up.
        const std::size_t count = list.calls.size();
        if (count == 1) {
            _publishOne(list, args);
            return;
        }
        ++m_publishing;
        struct Done {
            int& depth;
            ~Done() { --depth; }
        } done{m_publishing};
        const std::string_view text = list.text;
        for (std::size_t i = count; i-- > 0;) {
            const TagList::Call call = list.calls[i];
            if (call.thunk) call.thunk(call.receiver, text, args);
        }
    }
    // One listener: nothing to walk after its call, so no index to set up. The count still holds
    // off a clean-up the listener asks for; outermost, it is set and cleared with constants, as
    // counting up and down would chain each publication to the one before through memory.
    void _publishOne(const TagList& list, Args args) {
        const TagList::Call call = list.calls.front();
        if (!call.thunk) return;
        struct Done {
            int& depth;
            const bool outermost;
            ~Done() {
                if (outermost) depth = 0;
            }
        } done{m_publishing, m_publishing == 0};
        if (done.outermost) m_publishing = 1;
        call.thunk(call.receiver, list.text, args);
    }
    TQEventEntry* _addListenerMap(std::string_view tag, const TQEventHandler& handler,
                                  const void* target);
    static TQEventEntry* _findTagToEntry(const List& list, std::string_view tag);
    static void _arrRemoveItem(List& list, TQEventEntry* item);
    static void _removeFromTagList(TagList& list, TQEventEntry* item);
    void mark(TQEventEntry* entry);

    Detail::OwnerTable<TQEventEntry> m_targetMaps;
    std::unordered_map<std::string, TagList, TagHash, std::equal_to<>> m_tagMaps;
    // Interned tag id -> its list in m_tagMaps (map nodes never move), for TQEventTag publishing.
    std::vector<TagList*> m_listsById;
    List m_removeList;
    bool m_isRemoveDirty = false;
    int m_publishing = 0;  // publications running (the clean-up waits for none)

    std::vector<std::unique_ptr<TQEventEntry>> m_storage;
    std::vector<TQEventEntry*> m_free;
};

}  // namespace Tolq
