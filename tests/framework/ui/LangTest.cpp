// UI texts by key and language: the choice of language, tables spread over files, missing keys
// shown as themselves and reported once, and labels that pick, keep and hand over their text.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/SceneData.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/lang/TQLang.h"
#include "framework/ui/lang/TQLangText.h"
#include "support/EngineFixture.h"
#include "support/TempResources.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

std::string g_lang = "zh-cn";
std::string CurrentLang() {
    return g_lang;
}

class LangTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        res_.emplace("tolq-lang");
        res_->Write("Configs/UIText/a.json",
                    R"([{"Key": "ok", "LangTxt": {"zh-cn": "确定", "en": "OK"}},
                  {"Key": "time", "LangTxt": {"zh-cn": "用时 {0}，第 {1} 关", "en": "{0} on level {1}"}},
                  {"Key": "cnOnly", "LangTxt": {"zh-cn": "只有中文"}}])");
        res_->Write("Configs/UIText/b.json",
                    R"([{"Key": "ok", "LangTxt": {"zh-cn": "好", "en": "Fine"}},
                  {"Key": "home", "LangTxt": {"zh-cn": "主页", "en": "Home", "jp": ""}}])");
        res_->Write("Configs/UIText/broken.json", R"([{"Key": "x", "LangTxt": 3}])");
        g_lang = "zh-cn";
        TQLang::SetLanguageSource(Delegate<std::string()>::From<&CurrentLang>());
        TQLang::Reload();
    }
    void TearDown() override {
        TQLang::SetLanguageSource({});
        res_.reset();
        TQLang::Reload();
        EngineTest::TearDown();
    }
    int LogsWith(std::string_view part) const {
        int n = 0;
        for (auto& l : logs_) n += l.find(part) != std::string::npos;
        return n;
    }
    // A label as authored in a prefab: a text and its key.
    Text* Label(const std::string& key) {
        Prefab prefab("Prefab/Label",
                      Json::parse(R"({"name": "Label", "transform": {"type": "RectTransform"},
            "components": [{"type": "Text", "text": ")" +
                                  key + R"("},
                           {"type": "TQLangText", "m_Key": ")" +
                                  key + R"("}]})"));
        return prefab.Instantiate()->GetComponent<Text>();
    }

    std::optional<TolqTest::TempResources> res_;
};

TEST_F(LangTest, TheLanguageIsChosenByCodeWithEnglishAndChineseFallbacks) {
    const TQLang::LangMap map{{"zh-cn", "中"}, {"en", "En"}, {"ko", ""}, {"zh-hk", "繁"}};
    struct Case {
        const char* lang;
        const char* expected;
    } cases[] = {
        {"zh-cn", "中"}, {"en", "En"},
        {"zh-hk", "繁"}, {"jp", "En"},  // no text under the code: English
        {"ko", "中"},                   // the code with an empty text: Chinese
    };
    for (const Case& c : cases) EXPECT_EQ(TQLang::Pick(map, c.lang), c.expected) << c.lang;
}

TEST_F(LangTest, TextsComeFromEveryTableOfTheFolderAndTheFirstKeyWins) {
    EXPECT_EQ(TQLang::Text("ok"), "确定");
    EXPECT_EQ(TQLang::Text("ok", "en"), "OK");
    EXPECT_EQ(TQLang::Text("home", "en"), "Home");
    EXPECT_TRUE(Logged("b.json: key 'ok' is already in Configs/UIText/a.json"));
    // A broken table loses its own texts only, and says which file it is.
    EXPECT_TRUE(Logged("Configs/UIText/broken.json"));
    EXPECT_EQ(TQLang::Find("x"), nullptr);
    g_lang = "en";
    EXPECT_EQ(TQLang::Format("time", {"00:35", "3"}), "00:35 on level 3");
    g_lang = "zh-cn";
    EXPECT_EQ(TQLang::Format("time", {"00:35", "3"}), "用时 00:35，第 3 关");
}

TEST_F(LangTest, AMissingKeyOrLanguageShowsTheKeyAndIsReportedOnce) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TQLang::Text("nope"), "nope");
        EXPECT_EQ(TQLang::Text("cnOnly", "en"), "cnOnly");  // no "en" text to fall back to
    }
    EXPECT_EQ(LogsWith("no UI text 'nope'"), 1);
    EXPECT_EQ(LogsWith("'cnOnly' has no text for 'en'"), 1);
    TQLang::Reload();  // reported again after the tables are read again
    TQLang::Text("nope");
    EXPECT_EQ(LogsWith("no UI text 'nope'"), 2);
    EXPECT_EQ(TQLang::Text("cnOnly", "zh-cn"), "只有中文");
}

TEST_F(LangTest, ALabelFollowsTheLanguageUntilCodeWritesIt) {
    Text* label = Label("ok");
    EXPECT_EQ(label->text(), "确定");
    Text* missing = Label("nope");
    EXPECT_EQ(missing->text(), "nope");

    // A new language reaches labels when they are enabled again.
    g_lang = "en";
    TQLang::Reload();
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "OK");

    // Code that writes the text owns it; only a new key relabels it.
    label->SetText("3 / 7");
    g_lang = "zh-cn";
    TQLang::Reload();
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "3 / 7");
    label->gameObject()->GetComponent<TQLangText>()->SetKey("home");
    EXPECT_EQ(label->text(), "主页");
}

TEST_F(LangTest, WithoutAnInstalledRuleAChineseDeviceGetsChinese) {
    TQLang::SetLanguageSource({});
    const std::string before = Platform::SystemLanguage();
    Platform::SetSystemLanguage("zh-CN");
    EXPECT_EQ(TQLang::Language(), "zh-cn");
    Platform::SetSystemLanguage("de-DE");
    EXPECT_EQ(TQLang::Language(), "en");
    Platform::SetSystemLanguage(before);
}

}  // namespace
