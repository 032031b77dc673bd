#pragma once
// Comparable callbacks: a (receiver, method) pair that compares equal to another made for the same
// receiver and method. std::function cannot be compared, and the scheduler, the event bus and every
// "remove this handler" call depend on equality.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolq {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Thunk = R (*)(void*, Args...);

    Delegate() = default;

    // Bind a member function to a receiver: Delegate<void(float)>::Bind<&Foo::Tick>(foo).
    template <auto Method, class C>
    static Delegate Bind(C* receiver) {
        Delegate d;
        d.receiver_ = const_cast<void*>(static_cast<const void*>(receiver));
        d.thunk_ = &MemberThunk<Method, C>;
        return d;
    }

    // Bind a free function or a captureless lambda converted to a function pointer.
    template <auto Function>
    static Delegate From() {
        Delegate d;
        d.thunk_ = &FreeThunk<Function>;
        return d;
    }

    // A stateful callable. It owns its state; two such delegates are equal only when they share it.
    template <class F>
    static Delegate FromCallable(F&& f) {
        using Fn = std::decay_t<F>;
        Delegate d;
        auto holder = std::make_shared<Fn>(std::forward<F>(f));
        d.receiver_ = holder.get();
        d.owned_ = std::move(holder);
        d.thunk_ = [](void* self, Args... args) -> R {
            return (*static_cast<Fn*>(self))(std::forward<Args>(args)...);
        };
        return d;
    }

    R operator()(Args... args) const {
        if (!thunk_) throw std::logic_error("Delegate: call of an empty callback");
        return thunk_(receiver_, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    const void* Receiver() const { return receiver_; }
    // The bare (receiver, thunk) pair, for dispatch tables that keep it apart from the delegate;
    // the delegate must outlive every call through it (it keeps any owned state alive).
    void* RawReceiver() const { return receiver_; }
    Thunk RawThunk() const { return thunk_; }
    void Reset() { *this = Delegate(); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.receiver_ == b.receiver_ && a.thunk_ == b.thunk_;
    }

private:
    template <auto Method, class C>
    static R MemberThunk(void* self, Args... args) {
        return (static_cast<C*>(self)->*Method)(std::forward<Args>(args)...);
    }
    template <auto Function>
    static R FreeThunk(void*, Args... args) {
        return Function(std::forward<Args>(args)...);
    }

    void* receiver_ = nullptr;
    Thunk thunk_ = nullptr;
    std::shared_ptr<void> owned_;
};

// An ordered list of delegates: add appends, remove takes the last equal one, invoke calls the
// handlers as they stood when the call began.
template <class Sig>
class Multicast;

template <class... Args>
class Multicast<void(Args...)> {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(const Handler& h) { list_.push_back(h); }
    void Remove(const Handler& h) {
        for (std::size_t i = list_.size(); i-- > 0;) {
            if (list_[i] == h) {
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    Multicast& operator+=(const Handler& h) {
        Add(h);
        return *this;
    }
    Multicast& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }

    bool Empty() const { return list_.empty(); }
    std::size_t Count() const { return list_.size(); }
    void Clear() { list_.clear(); }

    void Invoke(Args... args) const {
        if (list_.empty()) return;
        if (list_.size() == 1) {
            Handler only = list_[0];
            only(args...);
            return;
        }
        // The handlers as they stood when the call began; small lists stay on the stack.
        constexpr std::size_t kInline = 8;
        if (list_.size() <= kInline) {
            std::array<Handler, kInline> snapshot;
            const std::size_t n = list_.size();
            std::copy(list_.begin(), list_.end(), snapshot.begin());
            for (std::size_t i = 0; i < n; ++i) snapshot[i](args...);
            return;
        }
        std::vector<Handler> snapshot = list_;
        for (const auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<Handler> list_;
};

}  // namespace Tolq
