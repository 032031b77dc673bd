/*
 * Turns configuration table texts into typed records and picks a record's text for a language.
 * Each ReadAll hands ReadTable a tuple that pairs field names of the table with the members to
 * fill, and returns the shared records it gets back. The GetLang methods search LangTxt by
 * language code. Tips and answers share one fallback rule, while dialogue lines and sign-in steps
 * each have their own, so the methods are not interchangeable when a code is absent or its text is
 * empty.
 */
#include "game/data/ConfigRecords.h"

#include <tuple>

#include "framework/data/TQTableReader.h"

namespace Game {

using Tolq::Field;
using Tolq::ReadTable;
using Tolq::TQTextAsset;

namespace {

// An absent code and an empty text both come back as an empty string, so a caller that must tell
// them apart searches the map itself. The lookup uses find because operator[] inserts missing keys
// and cannot be called on a const map.
std::string Text(const LangMap& map, std::string_view code) {
    auto it = map.find(std::string(code));
    return it == map.end() ? std::string() : it->second;
}

// Tips and answers: the text for lang when the map has it (even empty), else the "en" text.
std::string PresentOrEnglish(const LangMap& map, std::string_view lang) {
    auto it = map.find(std::string(lang));
    // With "ko" empty and "en" holding "Look", asking for "ko" gives the empty text and asking for
    // "jp" gives "Look". When "en" is absent too, the result is empty.
    return it != map.end() ? it->second : Text(map, "en");
}

}  // namespace

std::string TipVo::GetLang(std::string_view lang) const {
    return PresentOrEnglish(LangTxt, lang);
}

std::string AnswerVo::GetLang(std::string_view lang) const {
    return PresentOrEnglish(LangTxt, lang);
}

std::string SayTextVo::GetLang(std::string_view lang) const {
    auto it = LangTxt.find(std::string(lang));
    // An absent code ends here with no fallback; only a present, empty text goes on to "zh-cn".
    // With "zh-cn" holding "A" and "ko" empty, "ko" gives "A" and "jp" gives nothing.
    if (it == LangTxt.end()) return {};
    return it->second.empty() ? Text(LangTxt, "zh-cn") : it->second;
}

std::string SignVoCfg::GetLang(std::string_view lang) const {
    auto it = LangTxt.find(std::string(lang));
    // The two fallbacks do not chain. With "en" empty, "zh-cn" holding "A" and no "jp", asking for
    // "jp" gives the empty "en" text, while asking for "en" itself gives "A".
    if (it == LangTxt.end()) return Text(LangTxt, "en");
    return it->second.empty() ? Text(LangTxt, "zh-cn") : it->second;
}

// Three managers hold this record type, the main game's and one for each ZN mode, so a change to
// this field list affects all three tables. The member pointers differ in type (strings and
// integers), which is why the list is a tuple and not an array.
std::vector<std::shared_ptr<LevelVo>> LevelVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<LevelVo>(
        text,
        std::make_tuple(Field("ID", &LevelVo::ID), Field("Path", &LevelVo::Path),
                        Field("Order", &LevelVo::Order), Field("AnswerID", &LevelVo::AnswerID),
                        Field("NextID", &LevelVo::NextID), Field("LockType", &LevelVo::LockType),
                        Field("Img", &LevelVo::Img)));
}

std::vector<std::shared_ptr<TipVo>> TipVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<TipVo>(text, std::make_tuple(Field("LevelID", &TipVo::LevelID),
                                                  Field("LangTxt", &TipVo::LangTxt)));
}

// LevelID may repeat from record to record, one per page; AnswerVoCfgMgr is built on the group
// template for that reason, where TipVoCfgMgr uses the single-key one.
std::vector<std::shared_ptr<AnswerVo>> AnswerVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<AnswerVo>(text, std::make_tuple(Field("LevelID", &AnswerVo::LevelID),
                                                     Field("TipImg", &AnswerVo::TipImg),
                                                     Field("LangTxt", &AnswerVo::LangTxt)));
}

std::vector<std::shared_ptr<SayTextVo>> SayTextVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<SayTextVo>(
        text, std::make_tuple(Field("SayID", &SayTextVo::SayID), Field("Color", &SayTextVo::Color),
                              Field("LangTxt", &SayTextVo::LangTxt)));
}

// The quoted names follow the table's own spelling, which mixes SayID and ImgPath with point,
// sayText and nextID; renaming a member must not change its string.
std::vector<std::shared_ptr<SayVo>> SayVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<SayVo>(
        text, std::make_tuple(Field("SayID", &SayVo::SayID), Field("SayType", &SayVo::SayType),
                              Field("ImgPath", &SayVo::ImgPath), Field("point", &SayVo::point),
                              Field("sayText", &SayVo::sayText), Field("IsAuto", &SayVo::IsAuto),
                              Field("IsContinue", &SayVo::IsContinue),
                              Field("nextID", &SayVo::nextID), Field("endText", &SayVo::endText),
                              Field("misleadSayId", &SayVo::misleadSayId)));
}

// Describe, NextId, WinText and LoseText are listed as four separate fields, so one entry per
// checkpoint in each is a rule the table's data has to keep.
std::vector<std::shared_ptr<ChapterVo>> ChapterVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<ChapterVo>(text, std::make_tuple(Field("ChapterID", &ChapterVo::ChapterID),
                                                      Field("Describe", &ChapterVo::Describe),
                                                      Field("NextId", &ChapterVo::NextId),
                                                      Field("WinText", &ChapterVo::WinText),
                                                      Field("LoseText", &ChapterVo::LoseText),
                                                      Field("Order", &ChapterVo::Order)));
}

std::vector<std::shared_ptr<ChapterStageVo>> ChapterStageVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<ChapterStageVo>(text, std::make_tuple(Field("ID", &ChapterStageVo::ID),
                                                           Field("Order", &ChapterStageVo::Order),
                                                           Field("Name", &ChapterStageVo::Name),
                                                           Field("Levels", &ChapterStageVo::Levels),
                                                           Field("Img", &ChapterStageVo::Img)));
}

std::vector<std::shared_ptr<ZhanvLevelNameCfg>> ZhanvLevelNameCfg::ReadAll(
    const TQTextAsset& text) {
    return ReadTable<ZhanvLevelNameCfg>(text,
                                        std::make_tuple(Field("ID", &ZhanvLevelNameCfg::ID),
                                                        Field("Name", &ZhanvLevelNameCfg::Name)));
}

std::vector<std::shared_ptr<SignVoCfg>> SignVoCfg::ReadAll(const TQTextAsset& text) {
    return ReadTable<SignVoCfg>(
        text, std::make_tuple(Field("ID", &SignVoCfg::ID), Field("tlNum", &SignVoCfg::tlNum),
                              Field("LangTxt", &SignVoCfg::LangTxt)));
}

// A member is read from the table only if it has an entry here; one left out still compiles and
// keeps the default from its class.
std::vector<std::shared_ptr<BagItemVo>> BagItemVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<BagItemVo>(
        text,
        std::make_tuple(
            Field("ID", &BagItemVo::ID), Field("IconUrl", &BagItemVo::IconUrl),
            Field("IsUse", &BagItemVo::IsUse), Field("UseTarget", &BagItemVo::UseTarget),
            Field("IsShow", &BagItemVo::IsShow), Field("ShowUrl", &BagItemVo::ShowUrl),
            Field("IsCanCombine", &BagItemVo::IsCanCombine),
            Field("CombineItemID", &BagItemVo::CombineItemID),
            Field("IsCanDecompose", &BagItemVo::IsCanDecompose),
            Field("DecomposeItemID", &BagItemVo::DecomposeItemID),
            Field("IsPile", &BagItemVo::IsPile), Field("NumPile", &BagItemVo::NumPile),
            Field("Sound", &BagItemVo::Sound), Field("CustomPrefab", &BagItemVo::CustomPrefab),
            Field("Triggers", &BagItemVo::Triggers)));
}

std::vector<std::shared_ptr<BagItemCombineVo>> BagItemCombineVo::ReadAll(const TQTextAsset& text) {
    return ReadTable<BagItemCombineVo>(
        text, std::make_tuple(Field("ID", &BagItemCombineVo::ID),
                              Field("ItemID", &BagItemCombineVo::ItemID),
                              Field("Items", &BagItemCombineVo::Items),
                              Field("ItemNums", &BagItemCombineVo::ItemNums)));
}

}  // namespace Game
