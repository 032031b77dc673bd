// Native dialogs: the Java calls for each kind, results arriving as messages to the object named
// "TQDialogManager", a dialog reporting once, unknown ids, dismissal and the rating texts.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/JavaBridge.h"
#include "engine/platform/Platform.h"
#include "sdk/plugin/TQDialogManager.h"
#include "sdk/support/RecordingRuntime.h"
#include "support/EngineFixture.h"

namespace {

using Tolq::TQDialogHandle;
using Tolq::TQDialogManager;
namespace Java = Tolq::Engine::Java;

// Checks TQDialogManager without a JVM: a RecordingRuntime notes the Java calls and returns dialog
// ids from scripted answers. Results are posted by hand and take effect when DeliverMessages runs;
// the bound handlers then write yes or no into an Answers object in the order they ran. Together
// with the log and OpenCount, this shows whether a dialog is still held or has already reported.
struct Answers {
    std::vector<std::string> got;
    void On(bool b) { got.push_back(b ? "yes" : "no"); }
};

class DialogManagerTest : public TolqTest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runtime = std::make_shared<TolqTest::RecordingRuntime>();
        // One counter serves all three methods, so ids stay unique across the kinds and run 7, 8,
        // 9 in call order.
        for (const char* m : {"TQShowDialog", "TQShowDialogClose", "TQShowDialogOK"})
            runtime->answers[std::string("TQDialogManager.") + m] = [this](auto) {
                return Java::Value(next++);
            };
        Java::SetRuntime(runtime);
    }
    void TearDown() override {
        // Detached before the engine goes down, so nothing torn down there can still call into the
        // recording runtime.
        Java::SetRuntime(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<TolqTest::RecordingRuntime> runtime;
    int next = 7;
    Answers answers;
    TQDialogHandle handle() { return TQDialogHandle::Bind<&Answers::On>(&answers); }
};

TEST_F(DialogManagerTest, EachKindCallsItsJavaMethodWithItsTexts) {
    auto* m = TQDialogManager::SP();
    auto a = m->ShowDialog("T", "M", handle());
    auto b = m->ShowDialogClose("T", "M", "close");
    auto c = m->ShowDialogOK("T", "M", "ok", "close", handle());
    EXPECT_EQ(a->ID, 7);
    EXPECT_EQ(b->ID, 8);
    EXPECT_EQ(c->ID, 9);
    EXPECT_EQ(c->Ok, "ok");
    EXPECT_EQ(a->Close, "");
    std::vector<std::string> seen;
    // Flattens each call to its target, method and arguments, so a single comparison covers the
    // order of the calls and of their texts. The handler stays on the C++ side and is not among
    // the arguments.
    for (auto& call : runtime->Calls()) {
        std::string s = call.target + "." + call.method;
        for (auto& v : call.args) s += " " + v.AsString();
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TQDialogManager.TQShowDialog T M",
                                              "TQDialogManager.TQShowDialogClose T M close",
                                              "TQDialogManager.TQShowDialogOK T M ok close"}));
    // Results from Java are addressed to this object name, so renaming the object would cut them
    // off.
    EXPECT_EQ(m->gameObject()->name(), "TQDialogManager");
    EXPECT_EQ(TQDialogManager::SP(), m);
}

// Five messages leave two answers: the second submit comes too late, the close dialog has no
// handler, and x12 matches no dialog. The close dialog's message still ends its record, which is
// why OpenCount falls to 0.
TEST_F(DialogManagerTest, MessagesToTheNamedObjectReportEachDialogOnce) {
    auto* m = TQDialogManager::SP();
    auto ok = m->ShowDialogOK("", "rate?", "OK", "Cancel", handle());
    auto cancel = m->ShowDialogOK("", "rate?", "OK", "Cancel", handle());
    auto ignored = m->ShowDialogClose("", "no video", "close");
    Java::PostMessage("TQDialogManager", "OnSubmit", std::to_string(ok->ID));
    Java::PostMessage("TQDialogManager", "OnSubmit", std::to_string(ok->ID));
    Java::PostMessage("TQDialogManager", "OnCancel", std::to_string(cancel->ID));
    Java::PostMessage("TQDialogManager", "OnSubmit", std::to_string(ignored->ID));
    Java::PostMessage("TQDialogManager", "OnCancel", "x12");
    Java::DeliverMessages();
    EXPECT_EQ(answers.got, (std::vector<std::string>{"yes", "no"}));
    EXPECT_TRUE(Logged("undefined id:" + std::to_string(ok->ID)));
    EXPECT_TRUE(Logged("undefined id:x12"));
    EXPECT_EQ(m->OpenCount(), 0u);
}

// Destroy runs the handler with false at once, without a frame or a delivered message. The second
// dismissal finds no record, so it is logged and runs no handler, yet Java is told again, which
// makes two calls.
TEST_F(DialogManagerTest, DismissalReportsFalseAndTellsTheJavaSide) {
    auto* m = TQDialogManager::SP();
    auto d = m->ShowDialog("", "wait", handle());
    d->Destroy();
    m->DissmissDialog(d->ID);
    EXPECT_EQ(answers.got, (std::vector<std::string>{"no"}));
    EXPECT_TRUE(Logged("undefined id:" + std::to_string(d->ID)));
    auto calls = runtime->CallsOf("TQDissmissDialog");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0].AsInt(), d->ID);
}

// An ID of -1 marks a dialog that was not opened. It is not kept in the manager, so destroying it
// leaves the handler silent.
TEST_F(DialogManagerTest, WithoutAJavaSideNothingIsHeld) {
    Java::SetRuntime(nullptr);
    auto d = TQDialogManager::SP()->ShowDialog("", "m", handle());
    EXPECT_EQ(d->ID, -1);
    EXPECT_EQ(TQDialogManager::SP()->OpenCount(), 0u);
    d->Destroy();
    EXPECT_TRUE(answers.got.empty());
}

TEST_F(DialogManagerTest, RatingTextsFollowTheDeviceLanguage) {
    struct Case {
        const char* device;
        const char* dis;
        const char* ok;
        const char* cancel;
    } cases[] = {
        {"zh-CN", "您喜欢这个游戏吗？请给这款游戏评分吧！", "立刻评价", "残忍拒绝"},
        {"zh-Hans", "您喜欢这个游戏吗？请给这款游戏评分吧！", "立刻评价", "残忍拒绝"},
        {"en-GB", "Do you like this game？Please rate this game！", "OK", "Cancel"},
    };
    // The comparison is exact, down to the full-width punctuation in the English text.
    for (auto& c : cases) {
        SCOPED_TRACE(c.device);
        Tolq::Engine::Platform::SetSystemLanguage(c.device);
        Tolq::Engine::EngineLoop::Get().Reset();  // a fresh manager reads the language
        auto* m = TQDialogManager::SP();
        EXPECT_EQ(m->DisLable, c.dis);
        EXPECT_EQ(m->OKLable, c.ok);
        EXPECT_EQ(m->CancelLable, c.cancel);
    }
    // The language outlives an engine Reset, as the loop relies on, so it is put back for later
    // tests.
    Tolq::Engine::Platform::SetSystemLanguage("en-US");
}

}  // namespace

namespace {

TEST_F(DialogManagerTest, AnIdTheJavaSideGivesAgainWhileOpenReplacesTheOldRecord) {
    auto* m = TQDialogManager::SP();
    // Replaces the fixture's counter for this method, so both dialogs get id 5. Separate Answers
    // objects then tell which of the two handlers the submit reached.
    runtime->answers["TQDialogManager.TQShowDialog"] = [](auto) { return Java::Value(5); };
    Answers first;
    m->ShowDialog("", "first", TQDialogHandle::Bind<&Answers::On>(&first));
    auto second = m->ShowDialog("", "second", handle());
    EXPECT_EQ(second->ID, 5);
    EXPECT_EQ(m->OpenCount(), 1u);
    Java::PostMessage("TQDialogManager", "OnSubmit", "5");
    Java::DeliverMessages();
    EXPECT_EQ(answers.got, (std::vector<std::string>{"yes"}));
    EXPECT_TRUE(first.got.empty()) << "the replaced record's handler never runs";
}

}  // namespace
