#pragma once
// The four generic table managers. Each concrete manager derives from one of them with itself as
// TSelf and is reached through TSelf::SP(). A record type T provides
//   static std::vector<std::shared_ptr<T>> ReadAll(const TQTextAsset&);   (see TQTableReader.h)
// and the key operations of its interface. Records are shared and read-only; a caller that needs
// to change one takes a Clone().
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "framework/data/TQTable.h"

namespace Tolq {

namespace TableLoad {
// The common start of every Init: logs and answers false for empty text or a loaded table.
bool Begin(const TQTextAsset& text, bool loaded);
// "multi key" lines: a repeated key in a one-key table, a repeated pair in a two-key table.
void LogMultiKey(const TQTextAsset& text, const std::string& key, std::size_t index);
void LogMultiKey2(const TQTextAsset& text, const std::string& key1, const std::string& key2,
                  std::size_t index);
}  // namespace TableLoad

// Init where the game meets the table: a broken one is logged with the loader's message (file,
// line, record, field) and stays empty, so the session goes on. False when nothing was loaded.
bool InitOrLog(IConfigManager& manager, const TQTextAsset& text);

// One record per key; the first record with a key wins.
template <class TSelf, class K, class T>
class CCfg1KeyMgrTemplate : public TQSingleton<TSelf>, public IConfigManager {
public:
    using Record = std::shared_ptr<const T>;
    using Table = std::map<K, Record>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TQTextAsset& text) override {
        if (!TableLoad::Begin(text, !m_ItemTable.empty())) return false;
        m_ItemTable.clear();
        const auto records = T::ReadAll(text);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const K key = records[i]->GetKey1();
            if (!m_ItemTable.emplace(key, records[i]).second)
                TableLoad::LogMultiKey(text, Cat(key), i);
        }
        return true;
    }

    virtual Record GetConfig(const K& key) const {
        auto it = m_ItemTable.find(key);
        return it == m_ItemTable.end() ? nullptr : it->second;
    }
    virtual bool Has(const K& key) const { return m_ItemTable.count(key) != 0; }
    virtual Record operator[](const K& key) const { return GetConfig(key); }

protected:
    Table m_ItemTable;
};

// Every record of a key, in text order.
template <class TSelf, class K, class T>
class CCfg1GroupMgrTemplate : public TQSingleton<TSelf>, public IConfigManager {
public:
    using Record = std::shared_ptr<const T>;
    using Group = std::vector<Record>;
    using Table = std::map<K, Group>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TQTextAsset& text) override {
        if (!TableLoad::Begin(text, !m_ItemTable.empty())) return false;
        m_ItemTable.clear();
        for (const auto& record : T::ReadAll(text))
            m_ItemTable[record->GetKey1()].push_back(record);
        return true;
    }

    // The key's records, or nullptr when it has none.
    virtual const Group* GetGroup(const K& key1) const {
        auto it = m_ItemTable.find(key1);
        return it == m_ItemTable.end() ? nullptr : &it->second;
    }
    virtual const Group* operator[](const K& key1) const { return GetGroup(key1); }

protected:
    Table m_ItemTable;
};

// Records by two keys. A repeated pair stops the load; the records before it stay.
template <class TSelf, class K1, class K2, class T>
class CCfg2KeyMgrTemplate : public TQSingleton<TSelf>, public IConfigManager {
public:
    using Record = std::shared_ptr<const T>;
    using Inner = std::map<K2, Record>;
    using Table = std::map<K1, Inner>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TQTextAsset& text) override {
        if (!TableLoad::Begin(text, !m_ItemTable.empty())) return false;
        m_ItemTable.clear();
        const auto records = T::ReadAll(text);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const K1 key1 = records[i]->GetKey1();
            const K2 key2 = records[i]->GetKey2();
            Inner& inner = m_ItemTable[key1];
            if (!inner.emplace(key2, records[i]).second) {
                TableLoad::LogMultiKey2(text, Cat(key1), Cat(key2), i);
                return false;
            }
        }
        return true;
    }

    virtual Record GetConfig(const K1& key1, const K2& key2) const {
        const Inner* inner = GetGroup(key1);
        if (!inner) return nullptr;
        auto it = inner->find(key2);
        return it == inner->end() ? nullptr : it->second;
    }
    // The key's inner map, or nullptr.
    virtual const Inner* GetGroup(const K1& key1) const {
        auto it = m_ItemTable.find(key1);
        return it == m_ItemTable.end() ? nullptr : &it->second;
    }
    virtual bool Has(const K1& key1, const K2& key2) const {
        return GetConfig(key1, key2) != nullptr;
    }
    virtual const Inner* operator[](const K1& key1) const { return GetGroup(key1); }
    // The two-key indexer.
    virtual Record operator()(const K1& key1, const K2& key2) const {
        return GetConfig(key1, key2);
    }

protected:
    Table m_ItemTable;
};

// Every record in text order, by position.
template <class TSelf, class T>
class CCfgListMgrTemplate : public TQSingleton<TSelf>, public IConfigManager {
public:
    using Record = std::shared_ptr<const T>;
    using Table = std::vector<Record>;

    virtual const Table& ItemTable() const { return m_ItemTable; }

    bool Init(const TQTextAsset& text) override {
        if (!TableLoad::Begin(text, !m_ItemTable.empty())) return false;
        const auto records = T::ReadAll(text);
        m_ItemTable.assign(records.begin(), records.end());
        return true;
    }

    // The record at index, or nullptr outside 0 ... size - 1.
    virtual Record operator[](int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_ItemTable.size()) return nullptr;
        return m_ItemTable[static_cast<std::size_t>(index)];
    }

protected:
    Table m_ItemTable;
};

}  // namespace Tolq
