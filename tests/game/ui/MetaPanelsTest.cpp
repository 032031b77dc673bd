// The settings panel over its shipped prefab: the volume reaches the audio at once, the record
// is saved once when the panel closes after a change (and only then), and a new start brings
// the sound setting back; replay and home. The grade panel, the rating button and the scene
// buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/EventData.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/audio/TQAudioManager.h"
#include "framework/ui/buttons/TQButtonScale.h"
#include "framework/ui/buttons/TQButtonToggle.h"
#include "game/level/LevelManager.h"
#include "game/ui/MetaFixture.h"
#include "game/ui/links/OppoJumpLeisureSubjectScript.h"
#include "game/ui/links/RateOpenUrlScript.h"
#include "game/ui/panels/PingfenPanel.h"
#include "game/ui/panels/SetUpPanel.h"
#include "game/ui/stage/SceneButtonCall.h"
#include "game/ui/stage/Welcome.h"
#include "sdk/plugin/TQPluginSDK.h"

using namespace Tolq;
using namespace Tolq::Engine;
using namespace Game;

namespace {

class SetUpPanelTest : public TolqTest::MetaTest {
public:
    void SetUp() override {
        MetaTest::SetUp();
        // The audio manager needs a game object, so the engine has to be up first. The base SetUp
        // has already read the record without this manager, hence the restart below.
        audio = std::make_unique<TQAudioManager>(GameObject::Create("Audio"));
        TQAudioManager::SetSP(audio.get());
        Restart();  // applies the record's sound to the audio manager
    }
    // The scene and the panels go before the audio manager, and the shared pointer is cleared
    // before the object it points to is freed.
    void TearDown() override {
        MetaTest::TearDown();
        TQAudioManager::SetSP(nullptr);
        audio.reset();
    }
    SetUpPanel* Show() {
        Publish(TQUIEvent::UIShow, EXUIConfig::SetUpPanel);
        return Controller<SetUpPanelCtrl>(EXUIConfig::SetUpPanel)->View();
    }
    void Hide() { Publish(TQUIEvent::UIHide, EXUIConfig::SetUpPanel); }
    // Sends a real pointer click, so the toggle flips its own state as it would for a player; a
    // bare event call would skip that.
    void ClickToggle(SetUpPanel* v) {
        PointerEventData e(nullptr);
        v->SoundToggle.Get()->OnPointerClick(e);
    }
    std::unique_ptr<TQAudioManager> audio;
};

TEST_F(SetUpPanelTest, SliderAppliesAtOnceAndSavesOnceOnClose) {
    struct Case {
        const char* what;
        std::vector<float> moves;
        bool destroyInsteadOfHide;
        std::int32_t volume;  // after the moves
        bool muted;
        std::uint64_t saves;
    };
    // The volume is the slider's value in whole percent. A value of 0.004 is 0.4 percent and
    // becomes 0, which counts as muted. In the fourth case 0.75 and 0.125 are only passed through,
    // and 0.25 leaves 25. The untouched value is 60.
    const Case cases[] = {
        {"untouched", {}, false, 60, false, 0},
        {"untouched, destroyed", {}, true, 60, false, 0},
        {"nearly zero is silence", {0.004f}, false, 0, true, 1},
        {"several moves, one save", {0.75f, 0.125f, 0.25f}, false, 25, false, 1},
        {"moved, then destroyed", {0.3f}, true, 30, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework runs SetUp once per test, so each case renews the fixture itself. The
        // data folder is emptied on the way, which is why every case starts at 0.6 again.
        MetaTest::TearDown();
        SetUp();
        SetUpPanel* v = Show();
        ASSERT_TRUE(v);
        EXPECT_FLOAT_EQ(v->SoundSlider.Get()->value(), 0.6f);
        EXPECT_FALSE(v->SoundToggle.Get()->isDisable());
        // Taken after the panel is open, so the difference counts only what the moves and the
        // closing write.
        const std::uint64_t writes = Writes();
        for (float m : c.moves) v->SoundSlider.Get()->SetValue(m);
        EXPECT_EQ(audio->MusicVolume(), c.volume);
        EXPECT_EQ(v->SoundToggle.Get()->isDisable(), c.muted);
        EXPECT_EQ(User().SoundVolume(), c.volume);
        // IsSound is true while the sound is off, the same sense as the toggle's isDisable.
        EXPECT_EQ(User().IsSound(), c.muted);
        EXPECT_EQ(Writes(), writes) << "nothing is written while the slider moves";
        if (c.destroyInsteadOfHide)
            Publish(TQUIEvent::UIDestory, EXUIConfig::SetUpPanel);
        else
            Hide();
        EXPECT_EQ(Writes() - writes, c.saves);
        // Closing has to forget that there was a change; otherwise this second round would save
        // again.
        Show();
        Hide();  // shown and closed again untouched: nothing more
        EXPECT_EQ(Writes() - writes, c.saves);

        Restart();
        EXPECT_EQ(User().SoundVolume(), c.volume);
        EXPECT_EQ(User().IsSound(), c.muted);
        // Music and sound effects share the one stored volume, so both must come back with the
        // same number.
        EXPECT_EQ(audio->MusicVolume(), c.volume);
        EXPECT_EQ(audio->SoundVolume(), c.volume);
        SetUpPanel* again = Show();
        EXPECT_FLOAT_EQ(again->SoundSlider.Get()->value(), c.volume / 100.0f);
        EXPECT_EQ(again->SoundToggle.Get()->isDisable(), c.muted);
    }
}

TEST_F(SetUpPanelTest, TheSwitchMutesAndBringsTheLastVolumeBack) {
    SetUpPanel* v = Show();
    v->SoundSlider.Get()->SetValue(0.5f);
    // Muting pulls the slider to 0, but the 50 set before is kept, so the next click can restore
    // it.
    ClickToggle(v);
    EXPECT_TRUE(User().IsSound());
    EXPECT_EQ(audio->MusicVolume(), 0);
    EXPECT_EQ(audio->SoundVolume(), 0);
    EXPECT_FLOAT_EQ(v->SoundSlider.Get()->value(), 0);
    ClickToggle(v);
    EXPECT_FALSE(User().IsSound());
    EXPECT_EQ(User().SoundVolume(), 50);
    EXPECT_EQ(audio->MusicVolume(), 50);
    EXPECT_FLOAT_EQ(v->SoundSlider.Get()->value(), 0.5f);

    // Muted across a start: switching on again gives a volume one can hear.
    ClickToggle(v);
    Hide();
    Restart();
    v = Show();
    EXPECT_TRUE(v->SoundToggle.Get()->isDisable());
    ClickToggle(v);
    EXPECT_EQ(User().SoundVolume(), SetUpPanelCtrl::kUnmuteVolume);
    EXPECT_EQ(audio->MusicVolume(), SetUpPanelCtrl::kUnmuteVolume);
}

TEST_F(SetUpPanelTest, HelpOpensTheGuideAndAnswerTheTipPanel) {
    SetUpPanel* v = Show();
    v->HelpBtn.Get()->onClick.Invoke();
    // The base controller type is enough here, since only IsShow is asked.
    EXPECT_TRUE(Controller<TQUIBaseCtrl>(EXUIConfig::GuidePanel)->IsShow());
    v->AnswerBtn.Get()->onClick.Invoke();
    EXPECT_TRUE(Controller<TQUIBaseCtrl>(WordGameUIConfig::TipGuidPanel)->IsShow());
}

TEST_F(SetUpPanelTest, ReplayRestartsTheLevelAndHomeLoadsTheWelcomeScreen) {
    LevelManager::SP()->CreateLevel("s2");
    // Puts another scene in the queue, so that finding Level_s2 below proves the replay button
    // asked for it and not the CreateLevel above.
    SceneManager::LoadScene("Welcome");  // the level is current; another scene is on the way
    SetUpPanel* v = Show();
    v->ReplayBtn.Get()->onClick.Invoke();
    EXPECT_EQ(SceneManager::PendingScene(), "Level_s2");
    v->HomeBtn.Get()->onClick.Invoke();
    EXPECT_EQ(SceneManager::PendingScene(), "Welcome");
}

TEST_F(SetUpPanelTest, GradePanelShowsWhatItIsHanded) {
    const std::int32_t id = WordGameUIConfig::PingfenPanel;
    Publish(TQUIEvent::UIShow, id);
    auto* ctrl = Controller<PingfenPanelCtrl>(id);
    ASSERT_TRUE(ctrl && ctrl->View());
    // Remembers the text stored in the prefab, which has to stay when the panel gets data it
    // cannot use.
    const std::string authored = ctrl->View()->grade.Get()->text();
    Publish(TQUIEvent::UIHide, id);
    // Data of the wrong type must be ignored without breaking the show. The panel is hidden before
    // each hand-over, because the data is applied when it is shown.
    ctrl->SetUserData(Variant(std::string("not a grade")));
    Publish(TQUIEvent::UIShow, id);
    EXPECT_EQ(ctrl->View()->grade.Get()->text(), authored);
    Publish(TQUIEvent::UIHide, id);
    ctrl->SetUserData(Variant(std::make_shared<PingfenMess>(PingfenMess{"01:05", "A"})));
    Publish(TQUIEvent::UIShow, id);
    EXPECT_EQ(ctrl->View()->time.Get()->text(), "01:05");
    EXPECT_EQ(ctrl->View()->grade.Get()->text(), "A");
}

TEST_F(SetUpPanelTest, RateButtonOpensOnlyWebLinks) {
    struct Case {
        std::map<std::string, std::string> channel;
        const char* opened;  // "" when nothing opens
        const char* logged;
    };
    // Only http and https links open. Another scheme is refused with a log line, and a link found
    // only under Key2 counts as having none.
    const Case cases[] = {
        {{{"Key1", "https://store.example/app"}}, "https://store.example/app", nullptr},
        {{{"Key1", "http://store.example/app"}}, "http://store.example/app", nullptr},
        {{{"Key1", "market://details?id=x"}}, "", "refused"},
        {{{"Key2", "https://store.example/other"}}, "", "no rating link"},
        {{}, "", "no rating link"},
    };
    // Keeps a browser from opening on the test machine; the address asked for can still be read
    // back.
    Platform::SetOpenUrlEnabled(false);
    for (const Case& c : cases) {
        logs_.clear();
        GameObject* go = GameObject::Create("RateBtn");
        go->AddComponent<TQButtonScale>();
        auto* rate = go->AddComponent<RateOpenUrlScript>();
        rate->ChannelLink(c.channel);
        Frames(1);  // starts and binds the button
        // The last address stays from case to case, so only a change counts as opening.
        // Neighbouring cases therefore need different links, or the second would look as if
        // nothing had opened.
        const std::string before = Platform::LastOpenedURL();
        go->GetComponent<TQButtonScale>()->onClick.Invoke();
        const std::string opened =
            Platform::LastOpenedURL() == before ? "" : Platform::LastOpenedURL();
        EXPECT_EQ(opened, c.opened);
        if (c.logged) EXPECT_TRUE(Logged(c.logged)) << c.logged;
        GameObject::DestroyImmediate(go);
    }
}

// The other-SDK plug-in as the game sees it, recording its custom calls.
struct RecordingSystem : TQSystem, TQOtherSDKPlugin {
    std::vector<std::string> calls;
    void InitADS(const std::string&, float) override {}
    void InitAnalysis(const std::string&) override {}
    void InitOtherSDK(const std::string&) override {}
    std::string ChannelName() override { return "test"; }
    // This plug-in offers neither ads nor analytics; the custom calls reach it because it returns
    // itself as the other-SDK plug-in below.
    TQADSPlugin* GetTQADSPlugin() override { return nullptr; }
    TQAnalysisPlugin* GetTQAnalysisPlugin() override { return nullptr; }
    TQOtherSDKPlugin* GetTQOtherSDKPlugin() override { return this; }
    void CustomMethod(const std::string& sdk, const std::string& method) override {
        calls.push_back(sdk + "." + method);
    }
};

// A component with operations for buttons that records which of them ran.
class Calls : public Component, public ISceneCalls {
public:
    // All the components write to the caller's one list, so a test sees at once which of them ran.
    // The list is held by reference and must be alive for each RunCall.
    Calls(std::string who, std::vector<std::string> knows, std::vector<std::string>& ran)
        : who_(std::move(who)), knows_(std::move(knows)), ran_(ran) {}
    bool HasCall(std::string_view method) const override {
        return std::find(knows_.begin(), knows_.end(), method) != knows_.end();
    }
    // Returns false without recording for a name it does not know, in step with HasCall.
    bool RunCall(std::string_view method, const std::string& arg) override {
        if (!HasCall(method)) return false;
        ran_.push_back(who_ + "." + std::string(method) + "(" + arg + ")");
        return true;
    }

private:
    std::string who_;
    std::vector<std::string> knows_;
    std::vector<std::string>& ran_;
};

// A button's operation runs on its target's component when it names one, else on the nearest
// component above it that knows the name.
TEST_F(SetUpPanelTest, SceneButtonsCallTheirTargetElseTheNearestComponentThatKnowsTheName) {
    std::vector<std::string> ran;
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Calls>("root", std::vector<std::string>{"Go", "Only"}, ran);
    GameObject* mid = GameObject::Create("Mid", root);
    mid->AddComponent<Calls>("mid", std::vector<std::string>{"Go"}, ran);
    GameObject* aside = GameObject::Create("Aside");
    aside->AddComponent<Calls>("aside", std::vector<std::string>{"Go"}, ran);
    struct Case {
        const char* method;
        GameObject* target;
        const char* runs;  // nullptr: nothing, and the scene start says so
    };
    // The button sits under Mid, which sits under Root. "Go" stops at Mid and "Only" goes on up to
    // Root. A named target wins over the nearer Mid, and the search does not go back to the
    // button's parents: "Only" on Aside runs nothing although Root knows it.
    const Case cases[] = {
        {"Go", nullptr, "mid.Go(x)"}, {"Only", nullptr, "root.Only(x)"}, {"Go", root, "root.Go(x)"},
        {"Go", aside, "aside.Go(x)"}, {"Only", aside, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.target ? " on " + c.target->name() : ""));
        ran.clear();
        logs_.clear();
        GameObject* go = GameObject::Create("Btn", mid);
        go->AddComponent<TQButtonScale>();
        auto* call = go->AddComponent<SceneButtonCall>();
        call->m_Method = c.method;
        call->m_Arg = "x";
        call->m_Target = c.target;
        // The method, argument and target are set before this frame, in which the component starts
        // and looks up its operation.
        Frames(1);
        go->GetComponent<TQButtonScale>()->onClick.Invoke();
        EXPECT_EQ(ran, c.runs ? std::vector<std::string>{c.runs} : std::vector<std::string>{});
        // The complaint must appear in exactly the one case that runs nothing, so a false alarm
        // fails the test too.
        EXPECT_EQ(Logged("no component on the target has \"Only\""), c.runs == nullptr);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(SetUpPanelTest, SceneButtonsRunTheOperationTheyName) {
    Platform::SetOpenUrlEnabled(false);
    auto system = std::make_shared<RecordingSystem>();
    TQPluginSDKMgr::Init(system);
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MoreGameBox>();
    box->AddComponent<Welcome>();  // its start shows the sign-in, harmless here
    struct Case {
        const char* method;
        const char* arg;
        const char* opened;  // "" for none
        const char* plugin;  // the plug-in call expected, "" for none
        const char* logged;
    };
    // ClickRate opens the button's argument if it is a web link and refuses the script address.
    // ClickCXX goes to the plug-in instead. ClickRates differs from a known name by one letter and
    // must do nothing but log.
    const Case cases[] = {
        {"ClickRate", "https://games.example/more", "https://games.example/more", "", nullptr},
        {"ClickRate", "javascript:alert(1)", "", "", "refused"},
        {"ClickCXX", "", "", "OppoGameCenter.JumpLeisureSubject", nullptr},
        {"ClickRates", "", "", "", "has \"ClickRates\"; the button does nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        logs_.clear();
        system->calls.clear();
        GameObject* go = GameObject::Create("Btn", box);
        go->AddComponent<TQButtonScale>();
        auto* call = go->AddComponent<SceneButtonCall>();
        call->m_Method = c.method;
        call->m_Arg = c.arg;
        Frames(1);
        const std::string before = Platform::LastOpenedURL();
        go->GetComponent<TQButtonScale>()->onClick.Invoke();
        EXPECT_EQ(Platform::LastOpenedURL() == before ? "" : Platform::LastOpenedURL(), c.opened);
        // Only the first plug-in call is compared; the list is emptied at the start of each case.
        EXPECT_EQ(system->calls.empty() ? "" : system->calls.front(), c.plugin);
        if (c.logged) EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(logs_);
        GameObject::DestroyImmediate(go);
    }
    // The game-centre button component does the same on its own.
    system->calls.clear();
    // No SceneButtonCall is involved here: the component hooks itself to the button on its own
    // object when it starts, and the whole list is compared, so one press makes exactly one call.
    GameObject* jump = GameObject::Create("Jump");
    jump->AddComponent<TQButtonScale>();
    jump->AddComponent<OppoJumpLeisureSubjectScript>();
    Frames(1);
    jump->GetComponent<TQButtonScale>()->onClick.Invoke();
    EXPECT_EQ(system->calls, std::vector<std::string>{"OppoGameCenter.JumpLeisureSubject"});
}

}  // namespace
