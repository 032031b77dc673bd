// The small widgets: mirrored graphics, the animator wrapper, underlined texts, hidden objects.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/widgets/HideObjectScript.h"
#include "framework/ui/widgets/TQAnimatorCtrl.h"
#include "framework/ui/widgets/TQUIFlippable.h"
#include "framework/ui/widgets/TextUnderLine.h"
#include "support/EngineFixture.h"

using namespace Tolq::Engine;
using Tolq::Delegate;
using Tolq::HideObjectScript;
using Tolq::TextUnderLine;
using Tolq::TQAnimatorCtrl;
using Tolq::TQUIFlippable;

namespace {

// Tests four small widgets on real engine objects, with a null renderer and a canvas supplied by
// the base fixture. The mirroring widget is checked by comparing mesh vertices with and without
// it, the animator wrapper by running frames and reading the reports its callbacks leave, and the
// underline by measuring text widths. Frames() matters throughout: the widgets do their first work
// when the first frame starts them, so whatever is set before that call is what they start with.
class WidgetsTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::InitNull(720, 1280);
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Renderer::Shutdown();
        EngineTest::TearDown();
    }
    GameObject* canvas = nullptr;
};

// ---- TQUIFlippable -----------------------------------------------------------------------------

// The mesh as a list of triangles, three corners each.
std::vector<UIVertex> Triangles(Graphic* g) {
    // Brings the mesh up to date first; a graphic that isn't dirty is not built again, which the
    // rebuild count below relies on.
    g->Rebuild();
    std::vector<UIVertex> out;
    g->mesh().GetUIVertexStream(out);
    return out;
}

TEST_F(WidgetsTest, FlippableMirrorsAboutTheRectangleCentre) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Arrow", canvas);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta({100, 50});
    rt->SetPivot({0, 0});  // rectangle (0, 0)-(100, 50): centre (50, 25)
    auto* img = go->AddComponent<Image>();
    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    // Taken before the flipping component is added, as the reference for all later comparisons.
    // Six vertices are the two triangles of one quad.
    const std::vector<UIVertex> plain = Triangles(img);
    ASSERT_EQ(plain.size(), 6u);
    auto* flip = go->AddComponent<TQUIFlippable>();

    struct Row {
        bool h, v;
    };
    for (Row r : {Row{false, false}, Row{true, false}, Row{false, true}, Row{true, true}}) {
        flip->SetHorizontal(r.h);
        flip->SetVertical(r.v);
        EXPECT_TRUE(img->verticesDirty());
        const std::vector<UIVertex> got = Triangles(img);
        ASSERT_EQ(got.size(), plain.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Mirroring about the centre x = 50 gives 2 * 50 - x, so a corner at 0 moves to 100;
            // for y the centre 25 gives 50 - y.
            EXPECT_FLOAT_EQ(got[i].position.x,
                            r.h ? 100 - plain[i].position.x : plain[i].position.x);
            EXPECT_FLOAT_EQ(got[i].position.y,
                            r.v ? 50 - plain[i].position.y : plain[i].position.y);
            EXPECT_EQ(got[i].position.z, plain[i].position.z);
            // Colours and texture coordinates stay with their corners: with both flags the
            // picture is turned by half a turn.
            EXPECT_EQ(got[i].uv0, plain[i].uv0);
            EXPECT_EQ(got[i].color, plain[i].color);
        }
    }
    // The loop ended with both flags on and a clean mesh, so reading it into "once" builds
    // nothing. Only setting the flag again causes the single rebuild counted below.
    const auto before = img->rebuildCount();
    const std::vector<UIVertex> once = Triangles(img);
    flip->SetHorizontal(true);
    EXPECT_TRUE(img->verticesDirty()) << "the same value still rebuilds";
    const std::vector<UIVertex> twice = Triangles(img);
    EXPECT_EQ(img->rebuildCount(), before + 1);
    ASSERT_EQ(once.size(), twice.size());
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(once[i].position, twice[i].position);
    // Switched off, the graphic is drawn as it is.
    flip->SetEnabled(false);
    // Nothing marks the graphic dirty by hand here; disabling the component has to do it.
    const std::vector<UIVertex> off = Triangles(img);
    for (std::size_t i = 0; i < off.size(); ++i) EXPECT_EQ(off[i].position, plain[i].position);
}

TEST_F(WidgetsTest, FlippableFlagsComeFromSceneData) {
    const nlohmann::json doc = nlohmann::json::parse(R"({"name": "Arrow",
        "transform": {"type": "RectTransform"},
        "components": [{"type": "Image"}, {"type": "TQUIFlippable", "m_Horizontal": true, "m_Veritical": false}]})");
    GameObject* go = SceneData::Build(doc, "Prefab/Arrow.prefab.json", canvas);
    auto* flip = go->GetComponent<TQUIFlippable>();
    ASSERT_TRUE(flip);
    // The two flags differ in the data, so a mix-up between them would show.
    EXPECT_TRUE(flip->horizontal());
    EXPECT_FALSE(flip->vertical());
}

// ---- TQAnimatorCtrl ----------------------------------------------------------------------------

struct Reports {
    // One list for all three callbacks, so their order relative to each other can be checked.
    std::vector<std::string> lines;
    void Complete(const std::string& clip) { lines.push_back("complete:" + clip); }
    void Loop(const std::string& clip) { lines.push_back("loop:" + clip); }
    void Event(const std::string& clip, const std::string& ev) {
        lines.push_back("event:" + clip + ":" + ev);
    }
};

class AnimatorCtrlTest : public WidgetsTest {
protected:
    // No frame is run here, so a test can still act before the controller starts; most begin with
    // Frames(1) themselves.
    void SetUp() override {
        WidgetsTest::SetUp();
        go = GameObject::Create("Item");
        anim = go->AddComponent<Animator>();
        anim->SetController(AnimatorController::LoadResource("Anim/Item"));
        ctrl = go->AddComponent<TQAnimatorCtrl>();
        ctrl->onComplete = Delegate<void(const std::string&)>::Bind<&Reports::Complete>(&reports);
        ctrl->onLoopComplete = Delegate<void(const std::string&)>::Bind<&Reports::Loop>(&reports);
        ctrl->onEvent =
            Delegate<void(const std::string&, const std::string&)>::Bind<&Reports::Event>(&reports);
    }
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    TQAnimatorCtrl* ctrl = nullptr;
    Reports reports;
};

TEST_F(AnimatorCtrlTest, WithoutAutoPlayTheAnimatorWaitsForPlay) {
    Frames(1);
    // Starting without auto play switches the animator off, and no clip name is recorded until
    // Play().
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(ctrl->clipName(), "");
}

TEST_F(AnimatorCtrlTest, AutoPlayKeepsItRunningAndRemembersTheClipPlaying) {
    GameObject* card = GameObject::Create("Card");
    auto* a = card->AddComponent<Animator>();
    a->SetController(AnimatorController::LoadResource("Anim/Glow"));
    auto* c = card->AddComponent<TQAnimatorCtrl>();
    // Set before the first frame, because starting is the moment when auto play decides whether
    // the animator keeps running.
    c->SetAutoPlay(true);
    Frames(1);
    EXPECT_TRUE(a->enabled());
    // Play() was not called; the name comes from the clip the animator is already running.
    EXPECT_EQ(c->clipName(), "Glow");
}

TEST_F(AnimatorCtrlTest, AClipThatEndsStopsThePlayerAndReportsOnce) {
    Frames(1);
    ctrl->Play("Shake");
    EXPECT_TRUE(anim->enabled());
    Frames(60);
    // The event inside the clip is reported before its end, and the 60 frames bring just one
    // completion.
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"event:Shake:Hit", "complete:Shake"}));
    EXPECT_FALSE(anim->enabled());
}

TEST_F(AnimatorCtrlTest, ALoopingClipReportsEveryLoopAndKeepsPlaying) {
    Frames(1);
    ctrl->Play("Bounce");
    // At 60 frames a second this is about 1.83 s, past the third loop end but well before the
    // fourth at 2.4 s.
    Frames(110);  // 0.6 s loops: ends at 0.6, 1.2, 1.8
    EXPECT_EQ(reports.lines,
              (std::vector<std::string>{"loop:Bounce", "loop:Bounce", "loop:Bounce"}));
    EXPECT_TRUE(anim->enabled());
}

TEST_F(AnimatorCtrlTest, FreezesOnTheFirstOrLastFrame) {
    Frames(1);
    ctrl->StopEnd("Pop");
    // Read without running a frame: the pose is applied inside the call, although the animator is
    // off afterwards.
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(anim->enabled());
    Frames(30);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1)) << "stays still";
    ctrl->StopBegain("Pop");
    // Works from the frozen state too: the first frame's scale replaces the last one's, with the
    // animator off.
    EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 1));
    Frames(30);
    EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 1));
    EXPECT_TRUE(reports.lines.empty()) << "freezing reports no completion";
}

TEST_F(AnimatorCtrlTest, PauseHoldsThePoseAndResumeGoesOn) {
    Frames(1);
    ctrl->Play("Pop");
    Frames(6);  // 0.1 s
    ctrl->Pasue();
    const Vector3 held = go->transform()->localScale();
    Frames(30);
    EXPECT_EQ(go->transform()->localScale(), held);
    ctrl->Resume();
    // Another 0.5 s is enough to reach the clip's end, so playback went on after the pause and
    // reported completion once.
    Frames(30);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"complete:Pop"}));
    ctrl->Stop();
    EXPECT_FALSE(anim->enabled());
}

TEST_F(AnimatorCtrlTest, PlayBeforeTheFirstFrameIsNotUndoneByStart) {
    ctrl->Play("Bounce");
    // Starting without auto play normally switches the animator off; a Play() made earlier has to
    // win over that.
    Frames(1);
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(ctrl->clipName(), "Bounce");
}

TEST_F(AnimatorCtrlTest, AnEventWithoutItsTextStillReachesTheCallback) {
    Frames(1);
    ctrl->Play("Shake");
    // Sent without an argument, so the event text arrives empty while the clip name is still
    // filled in. No frame has run since Play(), so the clip's own event isn't in the list yet.
    go->SendMessage("onTQEvent");
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"event:Shake:"}));
}

// ---- TextUnderLine -----------------------------------------------------------------------------

class UnderLineTest : public WidgetsTest {
protected:
    Text* MakeText(const std::string& s) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Label", canvas);
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({400, 40});
        // Away from the origin, so a line that merely copied this position would fail the check
        // for (0, 0, 0).
        go->transform()->SetLocalPosition({30, -20, 0});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(24);
        t->SetColor({1, 0, 0, 1});
        t->SetText(s);
        // Added last, with text, size and colour already set; the underline itself is made in the
        // first frame.
        go->AddComponent<TextUnderLine>();
        return t;
    }
    // Measures one underscore at size 24, the size MakeText() uses; with another size the expected
    // count would be wrong. The probe is destroyed at once so that it doesn't stay in the scene.
    static float UnderscoreWidth() {
        GameObject* probe = GameObject::CreateWith<RectTransform>("Probe");
        auto* t = probe->AddComponent<Text>();
        t->SetFontSize(24);
        t->SetText("_");
        const float w = t->preferredWidth();
        GameObject::DestroyImmediate(probe);
        return w;
    }
};

TEST_F(UnderLineTest, UnderscoresAsWideAsTheTextInItsStyle) {
    Text* text = MakeText("Hello 你好, underline me");
    Frames(1);
    auto* ul = text->gameObject()->GetComponent<TextUnderLine>();
    ASSERT_TRUE(ul->underline());
    GameObject* line = ul->underline();
    EXPECT_EQ(line->parent(), text->gameObject());
    EXPECT_EQ(line->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(line->GetComponent<TextUnderLine>()) << "the copy does not underline itself";
    auto* lt = line->GetComponent<Text>();
    ASSERT_TRUE(lt);
    // The count is the width ratio rounded to the nearest whole number: a text 250 wide over
    // underscores 12 wide would give 20.8, so 21.
    const long n = std::lround(text->preferredWidth() / UnderscoreWidth());
    ASSERT_GT(n, 1);
    EXPECT_EQ(lt->text(), std::string(static_cast<std::size_t>(n), '_'));
    // The line must not catch pointer hits meant for the text, which keeps its own raycast flag.
    EXPECT_FALSE(lt->raycastTarget());
    EXPECT_TRUE(text->raycastTarget());
    EXPECT_EQ(lt->color(), text->color());
    EXPECT_EQ(lt->fontSize(), 24);
    // Made once: a later text is not re-measured.
    text->SetText("x");
    Frames(2);
    EXPECT_EQ(lt->text().size(), static_cast<std::size_t>(n));
    // The later frames add no second line.
    EXPECT_EQ(text->gameObject()->childCount(), 1u);
}

TEST_F(UnderLineTest, ATextNarrowerThanOneUnderscoreGetsExactlyOne) {
    // An empty text has width 0 and would round to no underscores at all, so the count has a lower
    // limit of one.
    for (const char* s : {"", "."}) {
        Text* text = MakeText(s);
        Frames(1);
        GameObject* line = text->gameObject()->GetComponent<TextUnderLine>()->underline();
        ASSERT_TRUE(line) << s;
        EXPECT_EQ(line->GetComponent<Text>()->text(), "_") << "text '" << s << "'";
    }
}

// ---- HideObjectScript --------------------------------------------------------------------------

TEST_F(WidgetsTest, HideObjectScriptHidesItsObjectWhenStarted) {
    GameObject* go = GameObject::Create("EditorOnly");
    GameObject* child = GameObject::Create("Child", go);
    go->AddComponent<HideObjectScript>();
    // Adding the component changes nothing yet; the object is hidden when the first frame starts
    // it.
    EXPECT_TRUE(go->activeSelf());
    Frames(1);
    EXPECT_FALSE(go->activeSelf());
    // The child keeps its own flag and is hidden only through its parent, so it would reappear if
    // the parent were activated again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

}  // namespace
