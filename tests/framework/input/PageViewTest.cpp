// Page views driven by real touches: flicks and slow drags, the glide, focus loss, the indicator.
#include <gtest/gtest.h>

#include "FrameworkInputSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/input/TQPageIndicator.h"
#include "framework/input/TQPageView.h"

using namespace Tolq;
using namespace Tolq::Engine;

namespace {

// A 200 × 200 view whose content holds `pages` pages of 200 × 200 side by side (or stacked).
template <class View>
class PageViewFixture : public TolqTest::FrameworkPointerTest {
protected:
    // Fills pv and content for the test. Pages go right by 200 px or down by 200 px each, so page
    // n is in view when the content's x is -200n, or its y is +200n. With layOut false no frame
    // has run yet, and the caller acts before the first layout.
    void Build(int pages, bool horizontal = true, bool layOut = true) {
        Image* view = MakeImage<void>("view", nullptr, {0, 0}, {200, 200});
        pv = view->gameObject()->AddComponent<View>();
        pv->SetHorizontal(horizontal);
        pv->SetVertical(!horizontal);
        GameObject* c = GameObject::CreateWith<RectTransform>("content", view->gameObject());
        content = static_cast<RectTransform*>(c->transform());
        content->SetSizeDelta(horizontal ? Vector2(200.0f * pages, 200)
                                         : Vector2(200, 200.0f * pages));
        for (int i = 0; i < pages; ++i) {
            GameObject* p = GameObject::CreateWith<RectTransform>("page" + std::to_string(i), c);
            auto* rt = static_cast<RectTransform*>(p->transform());
            rt->SetSizeDelta({200, 200});
            rt->SetAnchoredPosition(horizontal ? Vector2(200.0f * i, 0) : Vector2(0, -200.0f * i));
        }
        pv->SetContent(content);
        // Both are bound before the first layout, so an event fired by that layout would show up
        // in the counters.
        pv->onPageChange.Add(Delegate<void()>::Bind<&PageViewFixture::Changed>(this));
        pv->onScrollOver.Add(Delegate<void()>::Bind<&PageViewFixture::Over>(this));
        if (layOut) Frames(1);  // the first layout lays the view out on page 0
    }
    // Presses at the centre, moves by d over `frames` frames (the drag begins at the first
    // move), then lifts.
    void Swipe(Vector2 d, int frames) {
        Vector2 at = UiScreen(0, 0);
        SimulatedInput::TouchDown(0, at);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // Steps are even: 60 px over 3 frames is 20 px a frame, over 18 frames about 3.3. The
            // last step lands exactly on at + d, so the lift adds no movement of its own.
            SimulatedInput::TouchMove(0, at + d * (static_cast<float>(i) / frames));
            Frames(1);
        }
        SimulatedInput::TouchUp(0, at + d);
        Frames(1);
    }
    // Two seconds at 60 frames a second, ample for a glide to end. Checks on overs and on the
    // resting position need it.
    void Settle() { Frames(120); }
    void Changed() { ++changes; }
    void Over() { ++overs; }

    View* pv = nullptr;
    RectTransform* content = nullptr;
    // changes counts onPageChange, overs counts onScrollOver.
    int changes = 0, overs = 0;
};

using PageViewTest = PageViewFixture<TQPageView>;

// Each case starts on page 1 of 3, so both neighbours exist. The slow drags lie on either side of
// half the 200 px view: 80 px is short of 100 and glides back, 120 px is beyond it and turns the
// page.
TEST_F(PageViewTest, FlicksAndSlowDragsAsATable) {
    struct Case {
        const char* what;
        float dx;
        int frames;  // from the press to the last move, 60 a second
        int expected;
    } cases[] = {
        {"quick 60 px to the left: next page", -60, 3, 2},
        {"quick 60 px to the right: previous page", 60, 3, 0},
        {"quick but only 40 px: stays", -40, 3, 1},
        {"60 px over 0.3 s moves the content too little: stays", -60, 18, 1},
        {"slow drag by 40 % of the view: glides back", -80, 30, 1},
        {"slow drag by 60 % to the right: previous page", 120, 30, 0},
        {"slow drag by 60 % to the left: next page", -120, 30, 2},
    };
    Build(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pv->GotoPage(1, false);
        // Must follow GotoPage, because a jump to another page fires onPageChange too and would be
        // counted into the case.
        changes = overs = 0;
        Swipe({c.dx, 0}, c.frames);
        Settle();
        EXPECT_EQ(pv->currentPage(), c.expected);
        EXPECT_EQ(changes, c.expected == 1 ? 0 : 1);
        // Holds for the cases that stay as well: gliding back to the same page also ends with
        // onScrollOver, though without onPageChange.
        EXPECT_EQ(overs, 1);  // the glide to the page ends once
        EXPECT_NEAR(content->anchoredPosition().x, -200.0f * c.expected, 1e-3f);
    }
}

TEST_F(PageViewTest, AVerticalViewTurnsPagesTheOtherWay) {
    Build(3, false);
    // Pages are stacked downwards, so moving the content up, towards positive y, brings in the
    // next one. In a horizontal view the next page needs negative x.
    Swipe({0, 60}, 3);  // quick upwards: next page
    Settle();
    EXPECT_EQ(pv->currentPage(), 1);
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3f);
    Swipe({0, -60}, 3);
    Settle();
    EXPECT_EQ(pv->currentPage(), 0);
}

TEST_F(PageViewTest, ASinglePageAlwaysGlidesBack) {
    Build(1);
    // One page gives 0 here, not 1, so the value must not be read as the number of pages.
    EXPECT_EQ(pv->totalPage(), 0);
    EXPECT_FALSE(pv->HasNextPage());
    EXPECT_FALSE(pv->HasPrevPage());
    // Quick and long enough to turn a page if there were another one.
    Swipe({-150, 0}, 3);
    Settle();
    EXPECT_EQ(pv->currentPage(), 0);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(PageViewTest, ADragBegunWithTwoFingersDoesNotMoveTheContent) {
    Build(3);
    // Finger 1 goes down first and is never lifted, so two touches are present when finger 0
    // starts its drag. The 120 px that follow would otherwise turn the page.
    SimulatedInput::TouchDown(1, UiScreen(50, 50));
    Frames(1);
    Swipe({-120, 0}, 10);
    Settle();
    EXPECT_EQ(pv->currentPage(), 0);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(PageViewTest, GotoPageEventsAndInitClamping) {
    Build(3);
    pv->GotoPage(0, true);
    EXPECT_EQ(changes, 0);  // the current page: nothing
    pv->GotoPage(2, false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(overs, 0);  // jumped, no glide
    EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);
    // Glides from -400 to -200. One frame covers a fifth of those 200 px, which puts the content
    // at -360.
    pv->ShowPage(1);
    EXPECT_TRUE(pv->isGliding());
    Frames(1);
    EXPECT_NEAR(content->anchoredPosition().x, -400 + 200 * 0.2f, 1e-3f);  // a fifth of the way
    Settle();
    EXPECT_EQ(overs, 1);
    // Init clamps to the existing pages: 7 becomes 2 and -1 becomes 0. GotoPage below does not
    // clamp but refuses and leaves the page as it was.
    EXPECT_EQ(pv->Init(7)->currentPage(), 2);
    EXPECT_EQ(pv->Init(-1)->currentPage(), 0);
    // The two come from GotoPage(2) and ShowPage(1).
    EXPECT_EQ(changes, 2);  // Init fires nothing
    pv->GotoPage(5, true);  // no such page: refused with an error
    EXPECT_TRUE(Logged("no page 5"));
    EXPECT_EQ(pv->currentPage(), 0);
}

TEST_F(PageViewTest, LosingFocusMidDragEndsTheDragOnAPage) {
    Build(3);
    Vector2 at = UiScreen(0, 0);
    SimulatedInput::TouchDown(0, at);
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        SimulatedInput::TouchMove(0, at + Vector2(-7.0f * i, 0));
        Frames(1);
    }
    EXPECT_TRUE(pv->isDragging());
    // No frame runs between loss and return, so the drag must end inside the notification itself
    // and not at the next input update.
    EngineLoop::Get().NotifyFocus(false);
    EngineLoop::Get().NotifyFocus(true);
    EXPECT_FALSE(pv->isDragging());
    // Read before Settle: the page is chosen when the drag ends, and the glide only brings the
    // content there. The late lift must not change it.
    EXPECT_EQ(pv->currentPage(), 1);  // 140 px is past half the view
    SimulatedInput::TouchUp(0, at + Vector2(-140, 0));
    Settle();
    EXPECT_EQ(pv->currentPage(), 1);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
}

TEST_F(PageViewTest, DragsAndGlidesAllocateNothing) {
    Build(3);
    // The slow drag turns to page 1 and the flick back to page 0, so every trip starts from the
    // same state and fires two page changes.
    auto roundTrip = [&] {
        Swipe({-120, 0}, 30);
        Settle();
        Swipe({60, 0}, 3);
        Settle();
    };
    roundTrip();  // pointer records and handler lists reach their size
    TolqTest::AllocationCounter counter;
    roundTrip();
    EXPECT_EQ(counter.Count(), 0u);
    // Two trips of two changes each. It proves that the measured trip really turned pages and did
    // not pass by doing nothing.
    EXPECT_EQ(changes, 4);
}

TEST_F(PageViewTest, AnInitBeforeTheFirstLayoutStands) {
    Build(3, true, false);
    // The first layout would put the view on page 0, so it must not overwrite a page chosen
    // earlier.
    pv->Init(2);
    Frames(3);
    EXPECT_EQ(pv->currentPage(), 2);
    EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);
}

TEST_F(PageViewTest, AnEmptyContentWaitsForPages) {
    // Built by hand because Build binds the fixture's content and adds pages before the first
    // frame.
    Image* view = MakeImage<void>("view", nullptr, {0, 0}, {200, 200});
    pv = view->gameObject()->AddComponent<TQPageView>();
    GameObject* c = GameObject::CreateWith<RectTransform>("content", view->gameObject());
    pv->SetContent(static_cast<RectTransform*>(c->transform()));
    Frames(2);
    // Two frames without a page must not use up the automatic setup, or the page added next would
    // never be laid out.
    EXPECT_TRUE(pv->autoInit);
    GameObject* p = GameObject::CreateWith<RectTransform>("page0", c);
    static_cast<RectTransform*>(p->transform())->SetAnchoredPosition({30, 0});
    Frames(1);
    EXPECT_FALSE(pv->autoInit);
    // The page sits at x = 30, so the content has to move to -30 to bring it into view.
    EXPECT_NEAR(static_cast<RectTransform*>(c->transform())->anchoredPosition().x, -30, 1e-3f);
}

// The stage selection's twin.
struct Card : Component, IPagePositionItem {
    // Starts far outside any real position, so a card that was never told cannot match by chance.
    float seen = 1e9f;
    int calls = 0;
    void UpdatePosition(float x) override {
        seen = x;
        ++calls;
    }
};

using ZedPageViewTest = PageViewFixture<zedPageView>;

TEST_F(ZedPageViewTest, KeepsItsPivotAndNeverTurnsVertically) {
    Build(3, false);
    EXPECT_EQ(content->pivot(), Vector2(0.5f, 0.5f));  // authored pivot kept
    // The same upward flick turns the page in a vertical TQPageView.
    Swipe({0, 60}, 3);
    Settle();
    EXPECT_EQ(pv->currentPage(), 0);  // vertical: glides back on release
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ZedPageViewTest, TellsEveryPageWhereTheContentIs) {
    Build(3, true);
    std::vector<Card*> cards;
    for (std::size_t i = 0; i < content->childCount(); ++i)
        cards.push_back(content->gameObject()->child(i)->AddComponent<Card>());
    Swipe({-60, 0}, 3);
    EXPECT_EQ(pv->currentPage(), 1);
    // No Settle here: the cards are compared shortly after the lift. They must hold the content's
    // position of this very frame, so they have to be told after the content has moved.
    Frames(1);
    for (Card* c : cards) {
        EXPECT_GT(c->calls, 0);
        EXPECT_FLOAT_EQ(c->seen, content->anchoredPosition().x);
    }
}

TEST(PageIndicatorTest, DotsAreCentredAndTheCurrentOneIsMarked) {
    // A plain TEST has no fixture to clean the scene, so the engine loop is reset here and again
    // at the end.
    Tolq::Engine::EngineLoop::Get().Reset();
    auto dot = Sprite::Create(Texture2D::White(), Rect(0, 0, 20, 12));
    auto current = Sprite::Create(Texture2D::White(), Rect(0, 0, 20, 12));
    GameObject* go = GameObject::CreateWith<RectTransform>("indicator");
    auto* ind = go->AddComponent<TQPageIndicator>();
    ind->Build(3);
    EXPECT_EQ(go->childCount(), 0u);  // no pictures: no dots
    ind->defaultState = dot;
    ind->selectedState = current;
    // Dots stand 20 + 10 = 30 px apart. Centring three of them round 0 gives -30, 0 and 30.
    ind->space = 10;
    ind->Build(3);
    ASSERT_EQ(go->childCount(), 3u);
    EXPECT_FLOAT_EQ(ind->pageItemWidth(), 20);
    EXPECT_FLOAT_EQ(ind->pageItemHeight(), 12);
    const float xs[] = {-30, 0, 30};
    for (int i = 0; i < 3; ++i) {
        auto* rt = static_cast<RectTransform*>(go->child(static_cast<std::size_t>(i))->transform());
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, xs[i]);
        EXPECT_EQ(rt->sizeDelta(), Vector2(20, 12));
        EXPECT_EQ(go->child(static_cast<std::size_t>(i))->name(), "PageItem");
    }
    auto sprite = [&](int i) {
        return go->child(static_cast<std::size_t>(i))->GetComponent<Image>()->sprite();
    };
    // Build marks the first dot without a call to ShowPage.
    EXPECT_EQ(sprite(0), current);
    ind->ShowPage(2);
    // The old mark must be taken off as well as the new one set.
    EXPECT_EQ(sprite(0), dot);
    EXPECT_EQ(sprite(2), current);
    Tolq::Engine::EngineLoop::Get().Reset();
}

class PageIndicatorTapTest : public PageViewFixture<TQPageView> {};

TEST_F(PageIndicatorTapTest, TappingADotShowsItsPage) {
    GameObject* go = GameObject::CreateWith<RectTransform>("indicator", canvas->gameObject());
    static_cast<RectTransform*>(go->transform())->SetAnchoredPosition({0, -300});
    auto* ind = go->AddComponent<TQPageIndicator>();
    ind->defaultState = Sprite::Create(Texture2D::White(), Rect(0, 0, 20, 20));
    ind->selectedState = Sprite::Create(Texture2D::White(), Rect(0, 0, 20, 20));
    ind->space = 10;
    Image* view = MakeImage<void>("view", nullptr, {0, 0}, {200, 200});
    (void)view;
    Build(3);
    // Nothing here calls Build on the indicator, so its dots must come through the view, which
    // therefore gets the indicator before Init.
    pv->pageIndicator = ind;
    pv->Init(0);
    Frames(1);
    // With 20 px dots and 10 px gaps the third one is centred 30 px to the right of the indicator.
    Tap(UiScreen(30, -300));  // the third dot
    Settle();
    EXPECT_EQ(pv->currentPage(), 2);
    // Reads 2, the page just shown, and not page 0 that was left.
    EXPECT_EQ(ind->prevPage(), 2);
}

}  // namespace
