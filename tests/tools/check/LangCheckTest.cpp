// The UI text check: each kind of authoring slip in the tables and the labels is named with its
// file and key.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "framework/ui/lang/TQLang.h"
#include "support/EngineFixture.h"
#include "support/TempResources.h"
#include "tools/check/LangCheck.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// Writes a text table, a prefab and a scene with deliberate slips into temporary resources, runs
// the UI text check and reads its findings from the log. The fixture holds those resources for the
// length of one test. Teardown has an order to keep: the temporary resources go first, then the
// language texts are loaded again, and the engine fixture closes last.
class LangCheck : public TolqTest::EngineTest {
protected:
    void TearDown() override {
        res_.reset();
        TQLang::Reload();
        EngineTest::TearDown();
    }
    // Optional so that TearDown can end it early; a plain member would live until the fixture is
    // destroyed, after the reload.
    std::optional<TolqTest::TempResources> res_{"tolq-langcheck"};
};

TEST_F(LangCheck, EachSlipIsNamedWithItsFileAndKey) {
    // Two entries must pass: ok, and fullBang, whose half-width mark follows the Latin letters OK
    // and not a Chinese character.
    res_->Write("Configs/UIText/t.json",
                R"([{"Key": "ok", "LangTxt": {"zh-cn": "确定", "en": "OK"}},
              {"Key": "noEn", "LangTxt": {"zh-cn": "中文"}},
              {"Key": "emptyCn", "LangTxt": {"zh-cn": "", "en": "Text"}},
              {"Key": "bang", "LangTxt": {"zh-cn": "过关啦!", "en": "Clear!"}},
              {"Key": "fullBang", "LangTxt": {"zh-cn": "过关啦！ OK!", "en": "Clear!"}}])");
    // Good has a known key, and Number shows that a label of digits, signs and a lone S needs no
    // key.
    res_->Write("Prefab/P.prefab.json", R"({"root": {"name": "P", "children": [
        {"name": "Good", "components": [{"type": "Text"}, {"type": "TQLangText", "m_Key": "ok"}]},
        {"name": "Lost", "components": [{"type": "Text"}, {"type": "TQLangText", "m_Key": "gone"}]},
        {"name": "Number", "components": [{"type": "Text", "text": "+10 05:00 S"}]}]}})");
    // Title has written words and no key component, while Blank has the component but no key.
    // These are two different findings.
    res_->Write("Scenes/S.scene.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Title", "components": [{"type": "Text", "text": "开始 Start"}]},
        {"name": "Blank", "components": [{"type": "Text"}, {"type": "TQLangText"}]}]}]})");
    TolqTools::CheckUITexts();
    const char* expected[] = {
        "Configs/UIText/t.json: key 'noEn' has no \"en\" text",
        "Configs/UIText/t.json: key 'emptyCn' has no \"zh-cn\" text",
        "Configs/UIText/t.json: key 'bang': \"过关啦!\" has a half-width '!' after Chinese; "
        "write '！'",
        "Prefab/P.prefab.json: 'P/Lost': text key 'gone' is in no table under Configs/UIText",
        "Scenes/S.scene.json: 'Canvas/Title': the label shows the written text \"开始 Start\"; "
        "give it a TQLangText key",
        "Scenes/S.scene.json: 'Canvas/Blank': TQLangText without a key",
    };
    for (const char* e : expected) EXPECT_TRUE(Logged(e)) << e;
    // The count catches what the loop cannot: a finding for one of the correct entries, or any
    // other extra log line, makes it differ from the expected number.
    EXPECT_EQ(logs_.size(), std::size(expected)) << ::testing::PrintToString(logs_);
}

}  // namespace
