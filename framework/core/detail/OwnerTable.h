#pragma once
// Owner identity -> that owner's registrations, shared by the scheduler and the event bus. An owner
// whose last registration goes hands its map node (and the list's capacity) to a spare list, so an
// owner that comes and goes every frame costs no allocation once the table has warmed up.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Tolq::Detail {

template <class T>
class OwnerTable {
public:
    using List = std::vector<T*>;

    List* Find(const void* owner) {
        auto it = m_map.find(owner);
        return it == m_map.end() ? nullptr : &it->second;
    }
    const List* Find(const void* owner) const {
        auto it = m_map.find(owner);
        return it == m_map.end() ? nullptr : &it->second;
    }

    List& FindOrAdd(const void* owner) {
        if (List* list = Find(owner)) return *list;
        if (!m_spare.empty()) {
            auto node = std::move(m_spare.back());
            m_spare.pop_back();
            node.key() = owner;
            return m_map.insert(std::move(node)).position->second;
        }
        List& list = m_map.try_emplace(owner).first->second;
        // Room for every node to come back without growing the spare list inside Drop.
        if (m_spare.capacity() < m_map.size()) m_spare.reserve(m_map.size() * 2);
        return list;
    }

    // Forgets the owner; its node is kept for the next new owner. Never allocates.
    void Drop(const void* owner) {
        auto node = m_map.extract(owner);
        if (!node) return;
        node.mapped().clear();
        m_spare.push_back(std::move(node));
    }

    std::size_t Size() const { return m_map.size(); }

    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [owner, list] : m_map) f(owner, list);
    }

private:
    using Map = std::unordered_map<const void*, List>;
    Map m_map;
    std::vector<typename Map::node_type> m_spare;
};

// Grows a vector's capacity geometrically so that the next `needed` elements fit.
template <class V>
void ReserveFor(V& v, std::size_t needed) {
    if (v.capacity() < needed) v.reserve(needed < v.capacity() * 2 ? v.capacity() * 2 : needed);
}

}  // namespace Tolq::Detail
