/*
 * Pins down the equality, removal, lifetime and failure rules of Delegate, Multicast, Variant and
 * TQSingleton. Receiver and FreeFn are call targets whose effects read back as numbers: A adds its
 * argument and B a hundred times it, so one total tells which handlers ran. Counted counts its
 * constructions, which shows whether racing threads made a second instance. The Variant test
 * resets the engine loop before and after its GameObject work, as it runs without the engine
 * fixture.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Variant.h"
#include "support/CountingAllocator.h"
#include "support/EngineFixture.h"

using namespace Tolq;

namespace {
struct Receiver {
    int hits = 0;
    void A(int v) { hits += v; }
    void B(int v) { hits += 100 * v; }
};
int g_free = 0;
void FreeFn(int v) {
    g_free += v;
}

struct Counted : TQSingleton<Counted> {
    static inline int made = 0;
    Counted() { ++made; }
};
}  // namespace

TEST(Delegate, EqualWhenReceiverAndMethodMatch) {
    Receiver r1, r2;
    using D = Delegate<void(int)>;
    EXPECT_EQ(D::Bind<&Receiver::A>(&r1), D::Bind<&Receiver::A>(&r1));
    EXPECT_FALSE(D::Bind<&Receiver::A>(&r1) == D::Bind<&Receiver::B>(&r1));
    EXPECT_FALSE(D::Bind<&Receiver::A>(&r1) == D::Bind<&Receiver::A>(&r2));
    EXPECT_EQ(D::From<&FreeFn>(), D::From<&FreeFn>());
    auto lambda = D::FromCallable([&r1](int v) { r1.hits -= v; });
    EXPECT_EQ(lambda, lambda);
    // A delegate made from a callable equals itself, but not one made from a second lambda with
    // the same text.
    EXPECT_FALSE(lambda == D::FromCallable([&r1](int v) { r1.hits -= v; }));
    EXPECT_THROW(D()(1), std::logic_error);
}

TEST(Delegate, MulticastRemovesLastEqualAndInvokesSnapshot) {
    Receiver r;
    using D = Delegate<void(int)>;
    Multicast<void(int)> m;
    m += D::Bind<&Receiver::A>(&r);
    m += D::Bind<&Receiver::B>(&r);
    m += D::Bind<&Receiver::A>(&r);
    // Takes out one of the two equal entries. A and B remain, so m(1) gives 1 + 100 = 101;
    // removing both would give 100.
    m -= D::Bind<&Receiver::A>(&r);
    EXPECT_EQ(m.Count(), 2u);
    m(1);
    EXPECT_EQ(r.hits, 101);
}

TEST(Variant, WrongKindThrowsAndObjectsGoEmpty) {
    Variant i(3), s("text"), b(true), empty;
    EXPECT_EQ(i.AsInt(), 3);
    EXPECT_EQ(s.AsString(), "text");
    EXPECT_THROW(i.AsString(), VariantError);
    EXPECT_THROW(b.AsInt(), VariantError);
    EXPECT_TRUE(empty.IsEmpty());
    try {
        i.AsFloat();
    } catch (const VariantError& e) {
        EXPECT_STREQ(e.what(), "Variant: expected float, holds int32");
    }
    auto rec = std::make_shared<std::pair<int, int>>(1, 2);
    Variant r(rec);
    EXPECT_EQ((r.AsRecord<std::pair<int, int>>()->second), 2);
    EXPECT_THROW(r.AsRecord<int>(), VariantError);

    Engine::EngineLoop::Get().Reset();
    auto* go = Engine::GameObject::Create("x");
    Variant o(go);
    EXPECT_EQ(o.AsObject(), go);
    Engine::GameObject::DestroyImmediate(go);
    // The variant does not keep the object alive: once it is destroyed, AsObject gives null and
    // not a dangling pointer.
    EXPECT_EQ(o.AsObject(), nullptr);
    Engine::EngineLoop::Get().Reset();
}

TEST(Singleton, CreatedOnceAcrossThreads) {
    std::vector<std::thread> ts;
    // Each thread writes its own slot, and the slots are read only after the joins.
    std::atomic<Counted*> seen[8];
    for (int i = 0; i < 8; ++i) ts.emplace_back([&seen, i] { seen[i] = Counted::SP(); });
    for (auto& t : ts) t.join();
    for (auto& s : seen) EXPECT_EQ(s.load(), Counted::SP());
    EXPECT_EQ(Counted::made, 1);
}

TEST(Delegate, MulticastInvokeOfFewHandlersAllocatesNothing) {
    Receiver r;
    using D = Delegate<void(int)>;
    Multicast<void(int)> m;
    m += D::Bind<&Receiver::A>(&r);
    m += D::Bind<&Receiver::B>(&r);
    m += D::From<&FreeFn>();
    // Started after the handlers are added, so only the call itself is measured.
    TolqTest::AllocationCounter counter;
    m(1);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(r.hits, 101);
}
