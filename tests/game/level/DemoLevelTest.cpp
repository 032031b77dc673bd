// The demo level, authored only as data: its machines wait, bounce a box with a sound, slide it,
// change the stage on an event and move the camera. Its StageEventRelay stands in for the level
// scene: it sets up the stage transition and passes "ChangeStage" on to it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fsm/FsmVariables.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/Camera.h"
#include "framework/audio/AudioFixture.h"
#include "framework/core/TQEventManager.h"
#include "game/level/EXEvent.h"
#include "game/level/EXStageTransitionBase.h"

using namespace Tolq::Engine;
using namespace Game;

namespace {

class DemoLevel : public TolqTest::AudioManagerTest {
public:
    void SetUp() override {
        AudioManagerTest::SetUp();
        FsmGlobals::Reload();
        Tolq::TQEventManager::SetSP(&bus);
        for (const char* tag :
             {EXEvent::EXUI_GameUI_VisbleStageBtnBox, EXEvent::EXUI_GameUI_UpdateStageBtn})
            bus.AddEvent(tag, Tolq::TQEventHandler::Bind<&DemoLevel::Record>(this), tag);
    }
    void TearDown() override {
        Tolq::TQEventManager::SetSP(nullptr);
        AudioManagerTest::TearDown();
        FsmGlobals::Reload();
    }
    void Record(std::string_view tag, Tolq::Args args) {
        std::string s(tag == EXEvent::EXUI_GameUI_UpdateStageBtn ? "buttons " : "box ");
        for (auto& a : args)
            s += a.GetKind() == Tolq::Variant::Kind::Bool ? (a.AsBool() ? "shown " : "hidden ")
                                                          : std::to_string(a.AsInt()) + " ";
        hud.push_back(s);
    }
    GameObject* Root(const char* name) {
        std::vector<GameObject*> roots;
        SceneManager::GetRootGameObjects(roots);
        for (GameObject* r : roots)
            if (r->name() == name) return r;
        return nullptr;
    }
    bool Playing(const char* sound) const {
        for (const Tolq::TQBaseAudio* s = audio->Lists(); s; s = s->Next)
            if (s->Name() == sound && s->Player() && s->Player()->isPlaying()) return true;
        return false;
    }

    Tolq::TQEventManager bus;
    EXStageTransitionBase* transition = nullptr;
    std::vector<std::string> hud;
};

TEST_F(DemoLevel, PlaysThroughToStageTwo) {
    SceneManager::LoadScene("DemoLevel");
    Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "DemoLevel");
    transition = Root("Level")->GetComponent<EXStageTransitionBase>();
    ASSERT_NE(transition, nullptr);
    Frames(1);  // the relay starts and sets the transition up
    EXPECT_EQ(transition->CurStage(), 1);

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* box = Root("Box");
    auto* boxFsm = StateMachine::Find(box, "BoxFsm");
    auto* flow = StateMachine::Find(Root("Director"), "Flow");
    auto* stageFsm = StateMachine::Find(Root("Level"), "StageTransition");
    ASSERT_TRUE(boxFsm && flow && stageFsm);

    Frames(20);  // a third of a second: still resting
    EXPECT_EQ(boxFsm->ActiveStateName(), "Rest");
    Frames(20);  // past half a second: bouncing, with its sound
    EXPECT_EQ(boxFsm->ActiveStateName(), "Bounce");
    auto* animator = box->GetComponent<Animator>();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Bounce");
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(Playing("ding"));
    EXPECT_NE(box->transform()->localScale(), Vector3(1, 1, 1));  // mid-bounce
    EXPECT_EQ(camera->transform()->position().x, 0.0f);

    Frames(90);  // the bounce is over: the box froze, slid aside and told the director
    EXPECT_EQ(boxFsm->ActiveStateName(), "Done");
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(box->transform()->localScale(), Vector3(1, 1, 1));  // the first pose
    EXPECT_EQ(box->transform()->localPosition().x, 2.5f);
    EXPECT_EQ(flow->ActiveStateName(), "Stage2");
    EXPECT_TRUE(Logged("进入第2阶段: stage 2 reached"));
    EXPECT_EQ(FsmGlobals::Find("EXGlobalCurStage", FsmVarType::Int)->Int(), 2);

    Frames(60);  // the transition machine has played its move
    EXPECT_EQ(stageFsm->ActiveStateName(), "Idle");
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 8.55f);
    EXPECT_EQ(camera->transform()->position().y, 0.0f);
    EXPECT_EQ(camera->transform()->position().z, -10.0f);
    EXPECT_EQ(hud, (std::vector<std::string>{"box shown 1 ", "buttons 0 ", "box hidden 2 ",
                                             "box shown 1 ", "buttons 2 ", "box shown 2 "}));
    EXPECT_FALSE(Logged("[ERROR]"));
}

}  // namespace
