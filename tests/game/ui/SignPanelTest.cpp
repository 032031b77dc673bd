// The daily sign-in over the shipped sign-in table and panel, on a pinned clock: one step per
// date, the panel that closes itself when there is nothing to collect, the date text.
#include <cstdlib>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "game/data/WordConfig.h"
#include "game/level/GameTManager.h"
#include "game/ui/MetaFixture.h"
#include "game/ui/panels/SignPanel.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;
using namespace std::chrono;

namespace {

// The clock override takes a plain function, which cannot capture a fixture, so the pinned time
// lives at file scope where Now can read it and Open can move it.
system_clock::time_point g_now;
system_clock::time_point Now() {
    return g_now;
}

// Midday UTC of a date.
system_clock::time_point Day(int y, unsigned m, unsigned d) {
    // Midday leaves room on both sides: the cases add or subtract several hours and still know the
    // UTC date, for instance 12:00 plus 11 hours is 23:00 on the same day.
    return sys_days(year_month_day{year(y), month(m), day(d)}) + hours(12);
}

// Runs the sign-in panel against a clock and a time zone the test controls. A test moves the date
// with Open, reads the cards with Items and collects with Press, then compares the panel with the
// player record.
class SignPanelTest : public TolqTest::MetaTest {
public:
    void SetUp() override {
        MetaTest::SetUp();
        // The dates from Day are in UTC, so the local zone is set to match; tzset makes the C
        // library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        Time::SetClockOverride(&Now);
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
        MetaTest::TearDown();
    }
    // Opens the panel freshly built on that date, as entering the welcome scene does.
    SignPanelCtrl* Open(system_clock::time_point when) {
        // The clock is moved before the panel is shown, because the show is where it decides
        // whether there is something to collect. Destroying first forces the cards to be rebuilt;
        // on the first call there is no panel yet and the event has to do nothing.
        g_now = when;
        Publish(TQUIEvent::UIDestory, WordGameUIConfig::SignPanel);
        Publish(TQUIEvent::UIShow, WordGameUIConfig::SignPanel);
        return Controller<SignPanelCtrl>(WordGameUIConfig::SignPanel);
    }
    std::vector<SignItem*> Items(SignPanelCtrl* ctrl) {
        std::vector<SignItem*> out;
        ctrl->View()->content.Get()->gameObject()->GetComponentsInChildren(out);
        return out;
    }
    static bool Shows(const ObjectRef<GameObject>& go) { return go.Get()->activeSelf(); }
    // Invokes the listeners directly, so a press gets through even when the button is grey.
    // Refusing a second sign-in is therefore up to the panel's handler.
    void Press(SignPanelCtrl* ctrl) { ctrl->View()->SignBtn.Get()->onClick.Invoke(); }
};

TEST_F(SignPanelTest, OneStepPerDateUntilTheCalendarIsComplete) {
    // Starts from zero energy so that the rewards have room to show before the maximum cuts them
    // off.
    User().ChangeEnergy(-User().GetEnergy());
    const std::int32_t max = WordConfig::SP()->EnergyMax();
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        SignPanelCtrl* ctrl = Open(Day(2026, 3, static_cast<unsigned>(step)));
        ASSERT_TRUE(ctrl && ctrl->View());
        EXPECT_TRUE(ctrl->IsShow()) << "a sign-in is possible: the panel stays";
        auto items = Items(ctrl);
        ASSERT_EQ(items.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            // Steps count from 1 and items from 0. On step 3, items 0 and 1 are marked as passed,
            // item 2 is the one to sign, and items 3 to 6 show neither mark.
            EXPECT_EQ(Shows(items[i]->PassObj), i + 1 < step) << "item " << i;
            EXPECT_EQ(Shows(items[i]->SignObj), i + 1 == step) << "item " << i;
        }
        ASSERT_EQ(ctrl->curItem(), items[step - 1]);
        const std::int32_t reward = SignVoCfgMgr::SP()->GetConfig(step)->tlNum;
        EXPECT_EQ(ctrl->curItem()->GetTlNum(), reward);
        EXPECT_EQ(items[step - 1]->tlNum.Get()->text(), std::to_string(reward));
        const std::uint64_t writes = Writes();
        const std::int32_t before = User().GetEnergy();
        Press(ctrl);
        EXPECT_EQ(User().GetEnergy(), std::min(before + reward, max));
        // The number names the next step to collect, not the last one collected: it is 2 after the
        // first sign-in and 8 once all seven steps are done.
        EXPECT_EQ(User().SignNumber(), step + 1);
        EXPECT_EQ(User().LastSign(), SignPanelCtrl::TodayText(g_now));
        EXPECT_GT(Writes(), writes) << "a sign-in saves at once";
        EXPECT_TRUE(Shows(items[step - 1]->PassObj));
        EXPECT_TRUE(ctrl->isQD());
        Press(ctrl);  // the button is spent
        EXPECT_EQ(User().SignNumber(), step + 1);
    }

    // Complete: every step collected, none current, the button grey on any later date.
    SignPanelCtrl* ctrl = Open(Day(2026, 4, 1));
    EXPECT_FALSE(ctrl->IsShow()) << "nothing to collect: the panel closes itself";
    for (SignItem* item : Items(ctrl)) {
        EXPECT_TRUE(Shows(item->PassObj));
        EXPECT_FALSE(Shows(item->SignObj));
    }
    EXPECT_EQ(ctrl->curItem(), nullptr);
    EXPECT_EQ(ctrl->View()->SignBtn.Get()->gameObject()->GetComponent<Image>()->color(),
              Color(0.5f, 0.5f, 0.5f, 1));
    Press(ctrl);
    EXPECT_EQ(User().SignNumber(), 8);
}

// The rule compares dates for being different, not later, so a clock set back also allows a
// sign-in. Each case collects once on 10 May, which brings the number to 2, and a permitted second
// press makes it 3.
TEST_F(SignPanelTest, TheSameDateKeepsTheButtonGreyAnyOtherDateAllowsOne) {
    struct Case {
        const char* what;
        system_clock::time_point second;
        bool allowed;
    };
    const Case cases[] = {
        {"same day, later hour", Day(2026, 5, 10) + hours(11), false},
        {"next day", Day(2026, 5, 11), true},
        {"an earlier day (clock set back)", Day(2026, 5, 9), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a fresh record, so the fixture is taken down and set up again inside
        // the test. The base version is enough here because SetUp sets the time zone anew.
        MetaTest::TearDown();
        SetUp();
        Press(Open(Day(2026, 5, 10)));
        ASSERT_EQ(User().SignNumber(), 2);
        Restart();  // the date survives a new start
        SignPanelCtrl* ctrl = Open(c.second);
        EXPECT_EQ(ctrl->IsShow(), c.allowed);
        EXPECT_EQ(ctrl->isQD(), !c.allowed);
        Press(ctrl);
        EXPECT_EQ(User().SignNumber(), c.allowed ? 3 : 2);
    }
}

// SignClick is good for one show. With it set, the panel stays open on a date already collected;
// the next show without it closes the panel again.
TEST_F(SignPanelTest, TheSignButtonOfTheWelcomeScreenKeepsThePanelOpen) {
    Press(Open(Day(2026, 6, 1)));
    GameTManager::SP()->SignClick = true;
    SignPanelCtrl* ctrl = Open(Day(2026, 6, 1));
    EXPECT_TRUE(ctrl->isQD());
    EXPECT_TRUE(ctrl->IsShow()) << "opened by the button: stays although nothing can be collected";
    EXPECT_FALSE(GameTManager::SP()->SignClick) << "the flag is spent";
    Publish(TQUIEvent::UIHide, WordGameUIConfig::SignPanel);
    Publish(TQUIEvent::UIShow, WordGameUIConfig::SignPanel);
    EXPECT_FALSE(ctrl->IsShow()) << "shown by itself again: closes";
}

// The text is built with the offset the zone had at the start of 1970, not the one in force on the
// date. Shanghai: 16:00 UTC plus 8 hours is midnight, so the next day. New York: 04:00 minus 5
// hours is 23:00 the day before. London: 23:30 plus 1 hour is 00:30 the next day.
TEST_F(SignPanelTest, DateTextUsesTheZoneOffsetOfNewYear1970) {
    struct Case {
        const char* zone;
        system_clock::time_point utc;
        const char* text;
    };
    const Case cases[] = {
        {"UTC", Day(2026, 12, 31) + hours(11) + minutes(59), "2026/12/31"},
        {"Asia/Shanghai", Day(2026, 12, 31) + hours(4), "2027/01/01"},   // +8 h
        {"America/New_York", Day(2026, 3, 1) - hours(8), "2026/02/28"},  // -5 h
        // Britain kept summer time all through 1970 (+1 h), so the day turns at 23:00 UTC in
        // winter too.
        {"Europe/London", Day(2026, 1, 15) + hours(11) + minutes(30), "2026/01/16"},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(SignPanelCtrl::TodayText(c.utc), c.text) << c.zone;
    }
}

}  // namespace
