/*
 * Checks two independent pieces of UI set-up. The first test fills the panel registry, compares
 * each entry with a hand-written table, then looks up ids that must be absent and fills it a
 * second time. The second installs a word configuration from JSON text and checks how the blur
 * control maps world points to UV coordinates.
 */
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/effects/BlurCtrl.h"
#include "game/data/WordConfig.h"
#include "game/ui/UIConfig.h"

using Game::EXUIConfig;
using Game::UIConfig;
using Game::WordGameUIConfig;

TEST(UIConfigTest, RegistryHoldsTheThirteenPanels) {
    UIConfig::Init();
    struct Row {
        std::int32_t id;
        const char* url;
        std::int32_t order;
        bool isLink;
    };
    const std::vector<Row> rows = {
        {EXUIConfig::GameUI, "Prefab/GameUI", 0, false},
        {EXUIConfig::GameWinPanel, "Prefab/GameWinPanel", 10, false},
        {EXUIConfig::GameLosePanel, "Prefab/GameLosePanel", 10, false},
        {EXUIConfig::SetUpPanel, "Prefab/SetUpPanel", 0, false},
        {EXUIConfig::GuidePanel, "Prefab/GuidePanel", 11, false},
        {WordGameUIConfig::SayPanle, "Prefab/SayPanel", 10, true},
        {WordGameUIConfig::StoryPanle, "Prefab/StoryPanel", 10, true},
        {WordGameUIConfig::TipGuidPanel, "Prefab/TipGuidPanel", 10, true},
        {WordGameUIConfig::EnergyPanel, "Prefab/EnergyPanel", 0, true},
        {WordGameUIConfig::EnergyAdsPanel, "Prefab/EnergyAdsPanel", 10, true},
        {WordGameUIConfig::PingfenPanel, "Prefab/PingfenPanel", 11, true},
        {WordGameUIConfig::SignPanel, "Prefab/SignPanel", 11, true},
        {WordGameUIConfig::gwAnimPanel, "Prefab/gwAnimPanel", 11, true},
    };
    // Comparing sizes first catches an extra entry, which the loop over the expected rows would
    // never look up.
    ASSERT_EQ(UIConfig::UIMaps().size(), rows.size());
    for (const Row& r : rows) {
        auto vo = UIConfig::GetTQUIVo(r.id);
        ASSERT_TRUE(vo) << r.id;
        EXPECT_EQ(std::tie(vo->UIID, vo->Url, vo->Order, vo->IsLink),
                  std::tie(r.id, r.url, r.order, r.isLink))
            << "id " << r.id;
    }
    // Some of these ids have a named constant but no registered panel. Looking one up throws
    // instead of returning an empty result.
    for (std::int32_t id : {EXUIConfig::BagPanel, EXUIConfig::BagItemPanel, EXUIConfig::AnswerPanel,
                            EXUIConfig::TipPanel, 0, 18})
        EXPECT_THROW(UIConfig::GetTQUIVo(id), std::out_of_range) << id;

    // Init rebuilds rather than adding twice.
    UIConfig::Init();
    EXPECT_EQ(UIConfig::UIMaps().size(), rows.size());
}

TEST(BlurYpointTest, TheBlurAreaIsCentredOnTheTuningAssetsYpoint) {
    Game::WordConfig::SetInstance(
        Game::WordConfig::FromJsonText(R"({"m_Ypoint": 2.5})", "test WordConfig"));
    Tolq::BlurCtrl blur;
    const auto uv = blur.V2U({0, 2.5f});
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.y, 0.5f);
    // The point lies 7.2 above the centre at 2.5, and v goes from 0.5 to 1, so 7.2 is half the
    // height of the area.
    EXPECT_FLOAT_EQ(blur.V2U({4.8f, 2.5f + 7.2f}).y, 1.0f);
    // The instance is shared, so it is cleared to keep this Ypoint out of later tests.
    Game::WordConfig::SetInstance(nullptr);
}
