/*
 * Runs the game on a prepared data folder and then examines what it left there. Files are compared
 * as raw bytes where they must be kept unchanged, and as JSON where the content counts; for that,
 * DecryptSave runs the separate cipher tool with the application identifier as key. Where a test
 * needs a valid save, a first run of 5 frames makes it, so no stored sample has to follow the
 * format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

namespace fs = std::filesystem;
using TolqTest::RunGame;
using TolqTest::TempDir;

namespace {

using TolqTest::AppId;
using TolqTest::ReadAll;

// The save decrypted by the cipher tool, as a player support person would inspect it.
nlohmann::json DecryptSave(const fs::path& save) {
    TempDir out;
    const fs::path json = out.path() / "save.json";
    const std::string cmd = std::string(TOLQ_CIPHER_EXE) + " decrypt --key '" + AppId() + "' '" +
                            save.string() + "' '" + json.string() + "'";
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that has to return one.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return nlohmann::json::parse(ReadAll(json));
}

// An entry without an ID reads as an empty string here and is passed over, where a plain lookup
// would not give a usable value.
bool HasLevel(const nlohmann::json& save, const std::string& id) {
    for (auto& l : save["Levels"])
        if (l.value("ID", "") == id) return true;
    return false;
}

}  // namespace

TEST(Save, FirstRunWritesAFreshRecordThatLaterRunsKeep) {
    TempDir data;
    const fs::path save = data.path() / "UserData.tolq";
    auto first = RunGame({"--frames", "5", "--data-dir", data.path().string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(save)) << first.output;

    auto json = DecryptSave(save);
    EXPECT_EQ(json["IsFirst"], false);
    // Opened by the fresh record (the first levels of the table) and by the first run.
    for (const char* id : {"s1", "s2", "s3", "s4", "s7", "s10", "z1", "z2", "z3", "x1", "x2", "x3"})
        EXPECT_TRUE(HasLevel(json, id)) << id << " in " << json.dump();

    const std::string before = ReadAll(save);
    // The bytes alone would not reveal a rewrite with the same content; the time stamp does.
    const auto mtime = fs::last_write_time(save);
    // A later start goes straight to the welcome screen.
    const fs::path script = data.path() / "second.tolq";
    // The log line comes after the wait, so finding it in the output shows that the welcome scene
    // was reached.
    std::ofstream(script) << "wait-scene Welcome 10\nlog \"second start at Welcome\"\n";
    auto second = RunGame({"--script", script.string(), "--data-dir", data.path().string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("second start at Welcome"), std::string::npos) << second.output;
    EXPECT_EQ(ReadAll(save), before) << "a later start does not rewrite the save";
    EXPECT_EQ(fs::last_write_time(save), mtime);
}

TEST(Save, DamagedSaveBootsAndIsKeptAside) {
    TempDir data;
    const fs::path save = data.path() / "UserData.tolq";
    std::ofstream(save, std::ios::binary) << "not a save file at all";
    auto run = RunGame({"--frames", "5", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool keptAside = false;
    // Both the name and the bytes have to match, so a file that was set aside but altered does not
    // count.
    for (auto& e : fs::directory_iterator(data.path()))
        if (e.path().filename().string().find("damaged") != std::string::npos &&
            ReadAll(e.path()) == "not a save file at all")
            keptAside = true;
    EXPECT_TRUE(keptAside) << run.output;
    // Decrypting under the original name shows that a new, readable save has taken the damaged
    // one's place.
    auto json = DecryptSave(save);
    EXPECT_TRUE(json.contains("Levels"));
}

TEST(Save, AnUnreadableOrMissingSaveIsRecoveredFromTheBackupAndNothingIsLost) {
    // A player's save (made by a first run) as the last good backup.
    TempDir first;
    ASSERT_EQ(RunGame({"--frames", "5", "--data-dir", first.path().string()}).exitCode, 0);
    const std::string good = ReadAll(first.path() / "UserData.tolq");
    ASSERT_FALSE(good.empty());
    // Kept as JSON, so that the check on a restored save compares its content and does not demand
    // the same bytes.
    const auto goodJson = DecryptSave(first.path() / "UserData.tolq");

    struct Case {
        const char* main;    // nullptr: no main file
        const char* backup;  // nullptr: the good save
        bool restored;
        const char* says;
    } cases[] = {
        {"junk", nullptr, true,
         "UserData.tolq is unreadable (cannot be decrypted (damaged, cut short or made with "
         "another "
         "key)); kept it as UserData.tolq.damaged-"},
        {nullptr, nullptr, true,
         "UserData.tolq is missing; restored the last good save UserData.tolq.bak"},
        {"junk", "junk2", false, "the backup is unreadable too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TempDir data;
        const fs::path save = data.path() / "UserData.tolq";
        // With a null main nothing is written, which makes the save missing and not damaged.
        if (c.main) std::ofstream(save, std::ios::binary) << c.main;
        std::ofstream(data.path() / "UserData.tolq.bak", std::ios::binary)
            << (c.backup ? c.backup : good);
        auto run = RunGame({"--frames", "5", "--data-dir", data.path().string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Every unreadable file is kept, byte for byte, under a stamped name.
        std::vector<std::string> kept;
        for (auto& e : fs::directory_iterator(data.path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                kept.push_back(ReadAll(e.path()));
        // A folder is listed in no fixed order, so the kept files are sorted. The expected list is
        // not: it relies on main coming before backup in sort order, as "junk" does before
        // "junk2", and a new case must keep to that.
        std::sort(kept.begin(), kept.end());
        std::vector<std::string> damaged;
        // Only files written as junk are expected here: one in the first case, none in the second,
        // where the main file is absent and the backup good, and two in the third.
        if (c.main) damaged.push_back(c.main);
        if (c.backup) damaged.push_back(c.backup);
        EXPECT_EQ(kept, damaged);
        const auto now = DecryptSave(save);
        if (c.restored)
            EXPECT_EQ(now, goodJson);
        else
            EXPECT_EQ(now["IsFirst"], false) << "a fresh record, played as a first run";
    }
}

TEST(Save, WithoutADataFolderTheSaveGoesToTheUsersDataFolder) {
    struct Case {
        const char* name;
        bool xdg;  // $XDG_DATA_HOME set
    } cases[] = {{"~/.local/share", false}, {"$XDG_DATA_HOME", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home, xdg;
        TolqTest::RunOptions options;
        // HOME is set in both cases, so the second also shows that XDG_DATA_HOME wins over it. The
        // bare name in the first case removes the variable, so a value on the machine running the
        // tests cannot decide the result.
        options.env = {"HOME=" + home.path().string(),
                       c.xdg ? "XDG_DATA_HOME=" + xdg.path().string() : "XDG_DATA_HOME"};
        // No --data-dir is passed, which leaves the choice of folder to the game.
        const auto run = RunGame({"--frames", "5"}, options);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const fs::path base = c.xdg ? xdg.path() : home.path() / ".local/share";
        EXPECT_TRUE(fs::exists(base / AppId() / "UserData.tolq")) << run.output;
    }
}
