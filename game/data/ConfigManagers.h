#pragma once
// The game's table managers, each reached through SP() and loaded once at launch
// (LoadConfigTables). Lookups answer shared read-only records; take a Clone() to change one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/TQCfgManagers.h"
#include "game/data/ConfigRecords.h"

namespace Game {

class LevelVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<LevelVoCfgMgr, std::string, LevelVo> {
public:
    static constexpr const char* kResource = "Configs/LevelCfg";
    bool Init(const Tolq::TQTextAsset& text) override;
    // Every level, by Order ascending.
    const std::vector<Record>& LevelVoLists() const { return m_LevelVoLists; }
    static bool Comparer(const Record& x, const Record& y) { return x->Order < y->Order; }

private:
    std::vector<Record> m_LevelVoLists;
};

class TipVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<TipVoCfgMgr, std::int32_t, TipVo> {
public:
    static constexpr const char* kResource = "Configs/TipCfg";
};

class AnswerVoCfgMgr : public Tolq::CCfg1GroupMgrTemplate<AnswerVoCfgMgr, std::int32_t, AnswerVo> {
public:
    static constexpr const char* kResource = "Configs/AnswerCfg";
};

class SayTextVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<SayTextVoCfgMgr, std::int32_t, SayTextVo> {
public:
    static constexpr const char* kResource = "Configs/SayTextVoCfg";
};

class SayVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<SayVoCfgMgr, std::int32_t, SayVo> {
public:
    static constexpr const char* kResource = "Configs/SayVoCfg";
};

class ChapterVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<ChapterVoCfgMgr, std::string, ChapterVo> {
public:
    static constexpr const char* kResource = "Configs/ChapterVoCfg";
};

class ChapterStageVoCfgMgr
    : public Tolq::CCfg1KeyMgrTemplate<ChapterStageVoCfgMgr, std::string, ChapterStageVo> {
public:
    static constexpr const char* kResource = "Configs/ChapterStageVoCfg";
    // The cards of the first ZN mode are the first six by Order; the second mode has the rest.
    static constexpr std::size_t kZhanvCards = 6;
    bool Init(const Tolq::TQTextAsset& text) override;
    const std::vector<Record>& ChapterStageVoList() const { return m_ChapterStageVoList; }
    const std::vector<Record>& ChapterZhanvVoList() const { return m_ChapterZhanvVoList; }
    const std::vector<Record>& ChapterZhananVoList() const { return m_ChapterZhananVoList; }
    static bool Comparer(const Record& x, const Record& y) { return x->Order < y->Order; }

private:
    std::vector<Record> m_ChapterStageVoList;
    std::vector<Record> m_ChapterZhanvVoList;
    std::vector<Record> m_ChapterZhananVoList;
};

// The levels of one ZN mode (each mode has its own table), with the list by Order.
template <class TSelf>
class ZNLevelCfgMgr : public Tolq::CCfg1KeyMgrTemplate<TSelf, std::string, LevelVo> {
public:
    using Record = typename Tolq::CCfg1KeyMgrTemplate<TSelf, std::string, LevelVo>::Record;
    // Defined for the two modes in ConfigManagers.cpp.
    bool Init(const Tolq::TQTextAsset& text) override;
    const std::vector<Record>& LevelVoList() const { return m_LevelVoList; }
    static bool Comparer(const Record& x, const Record& y) { return x->Order < y->Order; }

private:
    std::vector<Record> m_LevelVoList;
};

class ZhanvLevelCfgMgr : public ZNLevelCfgMgr<ZhanvLevelCfgMgr> {
public:
    static constexpr const char* kResource = "Configs/ZhanvLevelCfg";
};

class ZhananLevelCfgMgr : public ZNLevelCfgMgr<ZhananLevelCfgMgr> {
public:
    static constexpr const char* kResource = "Configs/ZhananLevelCfg";
};

class ZhanvLevelNameCfgMgr
    : public Tolq::CCfg1KeyMgrTemplate<ZhanvLevelNameCfgMgr, std::string, ZhanvLevelNameCfg> {
public:
    static constexpr const char* kResource = "Configs/ZhanvLevelNameCfg";
    bool Init(const Tolq::TQTextAsset& text) override;
    // Every record in key order.
    const std::vector<Record>& LevelVoLists() const { return m_LevelVoLists; }

private:
    std::vector<Record> m_LevelVoLists;
};

class SignVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<SignVoCfgMgr, std::int32_t, SignVoCfg> {
public:
    static constexpr const char* kResource = "Configs/SignVoCfg";
    bool Init(const Tolq::TQTextAsset& text) override;
    // Every step, by ID ascending.
    const std::vector<Record>& signVoList() const { return m_signVoList; }
    static bool Comparer(const Record& x, const Record& y) { return x->ID < y->ID; }

private:
    std::vector<Record> m_signVoList;
};

// No resource in this game: these two stay empty unless a caller loads them.
class BagItemVoCfgMgr : public Tolq::CCfg1KeyMgrTemplate<BagItemVoCfgMgr, std::int32_t, BagItemVo> {
};
class BagItemCombineVoCfgMgr
    : public Tolq::CCfg1KeyMgrTemplate<BagItemCombineVoCfgMgr, std::int32_t, BagItemCombineVo> {};

// One loaded table: its resource path and its manager (launch, content checker).
struct ConfigTable {
    const char* resource;
    Tolq::IConfigManager* manager;
    // A new, empty manager of the same kind: the content checker loads into it, leaving the
    // game's own untouched (a manager loads once).
    std::unique_ptr<Tolq::IConfigManager> (*fresh)();
};
// The eleven tables in loading order.
std::vector<ConfigTable> ConfigTables();

// Loads the eleven tables from their resources, in order. A missing resource is logged by its
// manager and the next table is loaded all the same; a broken one is logged with its file, line,
// record and field and stays empty (the game goes on; `./tolq check` lists it first).
void LoadConfigTables();

}  // namespace Game
