#pragma once
// Records of the game's configuration tables. Member names are the tables' field names.
// Every record is made by its parameterless constructor with every field 0, false or empty.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/TQTable.h"

namespace Game {

// Texts by language code ("zh-cn", "zh-hk", "jp", "ko", "en").
using LangMap = std::map<std::string, std::string>;

// One playable level (the main game's table and the two ZN modes' tables).
class LevelVo : public Tolq::ITabItemWith1Key<std::string> {
public:
    std::string ID;
    std::string Path;  // scene of the level
    std::int32_t Order = 0;
    std::int32_t AnswerID = 0;  // answer group; also the number on its selection button
    std::string NextID;         // empty for the last level of a chain
    std::int32_t LockType = 0;  // non-zero: opened only explicitly
    std::string Img;

    std::string GetKey1() const override { return ID; }
    std::shared_ptr<LevelVo> Clone() const { return std::make_shared<LevelVo>(*this); }
    static std::vector<std::shared_ptr<LevelVo>> ReadAll(const Tolq::TQTextAsset& text);
};

class TipVo : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t LevelID = 0;
    LangMap LangTxt;

    std::int32_t GetKey1() const override { return LevelID; }
    // The text for lang when the map has it (even empty), else the "en" text.
    std::string GetLang(std::string_view lang) const;
    static std::vector<std::shared_ptr<TipVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// One page of a level's answer walkthrough; a level's pages share its LevelID.
class AnswerVo : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t LevelID = 0;
    std::string TipImg;
    LangMap LangTxt;

    std::int32_t GetKey1() const override { return LevelID; }
    // The text for lang when the map has it (even empty), else the "en" text.
    std::string GetLang(std::string_view lang) const;
    static std::vector<std::shared_ptr<AnswerVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// One line of dialogue or story text.
class SayTextVo : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t SayID = 0;
    std::string Color;  // "black", "white", "red", "green" or "yellow"
    LangMap LangTxt;

    std::int32_t GetKey1() const override { return SayID; }
    // The text for lang; its empty text falls back to "zh-cn"; no text when lang is absent.
    std::string GetLang(std::string_view lang) const;
    static std::vector<std::shared_ptr<SayTextVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// One dialogue block.
class SayVo : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t SayID = 0;
    std::int32_t SayType = 0;  // 1: a dialogue of the dialogue panel
    std::string ImgPath;
    std::int32_t point = 0;  // picture slot 0-2 of the speaker
    std::vector<std::int32_t> sayText;
    bool IsAuto = false;
    bool IsContinue = false;
    std::int32_t nextID = 0;
    std::int32_t endText = 0;
    std::int32_t misleadSayId = 0;

    std::int32_t GetKey1() const override { return SayID; }
    static std::vector<std::shared_ptr<SayVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// The story route of one level; the four arrays hold one entry per checkpoint.
class ChapterVo : public Tolq::ITabItemWith1Key<std::string> {
public:
    std::string ChapterID;
    std::vector<std::int32_t> Describe;
    std::vector<std::int32_t> NextId;
    std::vector<std::int32_t> WinText;
    std::vector<std::int32_t> LoseText;
    std::int32_t Order = 0;

    std::string GetKey1() const override { return ChapterID; }
    static std::vector<std::shared_ptr<ChapterVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// One chapter card of the selection pages.
class ChapterStageVo : public Tolq::ITabItemWith1Key<std::string> {
public:
    std::string ID;
    std::int32_t Order = 0;
    std::string Name;
    std::vector<std::string> Levels;  // level ids in button order
    std::string Img;

    std::string GetKey1() const override { return ID; }
    // A full copy: a changed copy never reaches the table's record.
    std::shared_ptr<ChapterStageVo> Clone() const {
        return std::make_shared<ChapterStageVo>(*this);
    }
    static std::vector<std::shared_ptr<ChapterStageVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// Shown names of the ZN levels (both ZN modes).
class ZhanvLevelNameCfg : public Tolq::ITabItemWith1Key<std::string> {
public:
    std::string ID;
    std::string Name;

    std::string GetKey1() const override { return ID; }
    static std::vector<std::shared_ptr<ZhanvLevelNameCfg>> ReadAll(const Tolq::TQTextAsset& text);
};

// One step of the daily sign-in calendar.
class SignVoCfg : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t ID = 0;
    std::int32_t tlNum = 0;  // energy reward
    LangMap LangTxt;

    std::int32_t GetKey1() const override { return ID; }
    // The "en" text when lang is absent; an empty text falls back to "zh-cn".
    std::string GetLang(std::string_view lang) const;
    static std::vector<std::shared_ptr<SignVoCfg>> ReadAll(const Tolq::TQTextAsset& text);
};

// One item kind of the bag.
class BagItemVo : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t ID = 0;
    std::string IconUrl;
    bool IsUse = false;
    std::vector<std::string> UseTarget;
    bool IsShow = false;
    std::string ShowUrl;
    bool IsCanCombine = false;
    std::int32_t CombineItemID = 0;
    bool IsCanDecompose = false;
    std::int32_t DecomposeItemID = 0;
    bool IsPile = false;
    std::int32_t NumPile = 0;
    std::string Sound;
    std::string CustomPrefab;
    std::vector<std::string> Triggers;

    std::int32_t GetKey1() const override { return ID; }
    std::shared_ptr<BagItemVo> Clone() const { return std::make_shared<BagItemVo>(*this); }
    static std::vector<std::shared_ptr<BagItemVo>> ReadAll(const Tolq::TQTextAsset& text);
};

// One combination recipe.
class BagItemCombineVo : public Tolq::ITabItemWith1Key<std::int32_t> {
public:
    std::int32_t ID = 0;
    std::int32_t ItemID = 0;
    std::vector<std::int32_t> Items;
    std::vector<std::int32_t> ItemNums;

    std::int32_t GetKey1() const override { return ID; }
    static std::vector<std::shared_ptr<BagItemCombineVo>> ReadAll(const Tolq::TQTextAsset& text);
};

}  // namespace Game
