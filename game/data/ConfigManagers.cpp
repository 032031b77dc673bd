/*
 * Loads the game's configuration tables and builds the ordered lists that go with them.
 * LoadConfigTables walks the rows of ConfigTables and hands each manager the text of its resource.
 * A manager with a list first lets the base Init fill m_ItemTable and then derives the list from
 * it, so that order must stay. When the base Init fails, the list keeps what it held before.
 */
#include "game/data/ConfigManagers.h"

#include <algorithm>

#include "engine/core/Profile.h"

namespace Game {

namespace {

// The records in key order, then sorted by the manager's comparison (ties keep key order).
template <class Table, class Less>
auto Sorted(const Table& table, Less less) {
    std::vector<typename Table::mapped_type> list;
    list.reserve(table.size());
    for (const auto& [key, record] : table) list.push_back(record);
    // Keys a, b, c with Order 2, 1, 2 come out as b, a, c; std::sort could swap a and c.
    std::stable_sort(list.begin(), list.end(), less);
    return list;
}

}  // namespace

bool LevelVoCfgMgr::Init(const Tolq::TQTextAsset& text) {
    if (!CCfg1KeyMgrTemplate::Init(text)) return false;
    m_LevelVoLists = Sorted(m_ItemTable, &Comparer);
    return true;
}

bool ChapterStageVoCfgMgr::Init(const Tolq::TQTextAsset& text) {
    if (!CCfg1KeyMgrTemplate::Init(text)) return false;
    m_ChapterStageVoList = Sorted(m_ItemTable, &Comparer);
    // The loop below appends to these two, so they must start empty; the full list is replaced by
    // assignment.
    m_ChapterZhanvVoList.clear();
    m_ChapterZhananVoList.clear();
    // With 8 cards, indexes 0 to 5 go to the first list and 6 and 7 to the second; with 6 or fewer
    // the second stays empty.
    for (std::size_t i = 0; i < m_ChapterStageVoList.size(); ++i)
        (i < kZhanvCards ? m_ChapterZhanvVoList : m_ChapterZhananVoList)
            .push_back(m_ChapterStageVoList[i]);
    return true;
}

template <class TSelf>
bool ZNLevelCfgMgr<TSelf>::Init(const Tolq::TQTextAsset& text) {
    if (!Tolq::CCfg1KeyMgrTemplate<TSelf, std::string, LevelVo>::Init(text)) return false;
    m_LevelVoList = Sorted(this->m_ItemTable, &Comparer);
    return true;
}
// The template's Init is defined in this file, so each mode needs its own line here or its manager
// fails to link.
template class ZNLevelCfgMgr<ZhanvLevelCfgMgr>;
template class ZNLevelCfgMgr<ZhananLevelCfgMgr>;

bool ZhanvLevelNameCfgMgr::Init(const Tolq::TQTextAsset& text) {
    if (!CCfg1KeyMgrTemplate::Init(text)) return false;
    m_LevelVoLists.clear();
    for (const auto& [key, record] : m_ItemTable) m_LevelVoLists.push_back(record);
    return true;
}

bool SignVoCfgMgr::Init(const Tolq::TQTextAsset& text) {
    if (!CCfg1KeyMgrTemplate::Init(text)) return false;
    m_signVoList = Sorted(m_ItemTable, &Comparer);
    return true;
}

namespace {
// Instantiated once per manager class, which gives ConfigTable::fresh a plain function pointer.
template <class M>
std::unique_ptr<Tolq::IConfigManager> Fresh() {
    return std::make_unique<M>();
}
}  // namespace

// Each row names one class three times. Keep the three alike: a mixed row would still compile.
std::vector<ConfigTable> ConfigTables() {
    return {
        {LevelVoCfgMgr::kResource, LevelVoCfgMgr::SP(), &Fresh<LevelVoCfgMgr>},
        {TipVoCfgMgr::kResource, TipVoCfgMgr::SP(), &Fresh<TipVoCfgMgr>},
        {AnswerVoCfgMgr::kResource, AnswerVoCfgMgr::SP(), &Fresh<AnswerVoCfgMgr>},
        {SayTextVoCfgMgr::kResource, SayTextVoCfgMgr::SP(), &Fresh<SayTextVoCfgMgr>},
        {SayVoCfgMgr::kResource, SayVoCfgMgr::SP(), &Fresh<SayVoCfgMgr>},
        {ChapterVoCfgMgr::kResource, ChapterVoCfgMgr::SP(), &Fresh<ChapterVoCfgMgr>},
        {ChapterStageVoCfgMgr::kResource, ChapterStageVoCfgMgr::SP(), &Fresh<ChapterStageVoCfgMgr>},
        {ZhanvLevelCfgMgr::kResource, ZhanvLevelCfgMgr::SP(), &Fresh<ZhanvLevelCfgMgr>},
        {ZhananLevelCfgMgr::kResource, ZhananLevelCfgMgr::SP(), &Fresh<ZhananLevelCfgMgr>},
        {ZhanvLevelNameCfgMgr::kResource, ZhanvLevelNameCfgMgr::SP(), &Fresh<ZhanvLevelNameCfgMgr>},
        {SignVoCfgMgr::kResource, SignVoCfgMgr::SP(), &Fresh<SignVoCfgMgr>},
    };
}

void LoadConfigTables() {
    Tolq::Engine::Profile::Scope profile("tables");
    for (const ConfigTable& table : ConfigTables())
        Tolq::InitOrLog(*table.manager, Tolq::TQTextAsset::Load(table.resource));
}

}  // namespace Game
