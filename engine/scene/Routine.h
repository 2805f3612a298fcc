#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the scene once per frame,
// after Update. A routine runs at once until its first wait:
//
//     engine::Routine Flash() {
//         co_await engine::NextFrame{};
//         co_await engine::WaitSeconds{0.5f};         // scaled time: frozen while paused
//         co_await engine::WaitRealSeconds{1.0f};     // unscaled time
//         co_await engine::WaitUntil{[&] { return done; }};
//         co_await engine::Await(request);             // anything with bool IsDone() const
//     }
//
// A routine stops when its component is destroyed, its object is deactivated, or it is
// stopped by handle. Awaiting another Routine starts it and waits until it has finished.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledTime, RealTime, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0;                 // clock value for the two time kinds
    std::function<bool()> condition;  // for Condition
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool finished = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { finished = true; return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from inside another one: the inner routine is started by the same
    // owner and the outer one waits until it has finished.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> outer);
    void await_resume() const noexcept {}

private:
    Handle handle_{};
};

// Identifies a started routine, for StopRoutine. Zero is "none".
using RoutineId = std::uint64_t;

namespace detail {
// Sets the wait of the routine being resumed; the scene checks it every frame.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
double ScaledNow();
double RealNow();
} // namespace detail

struct NextFrame {
    auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::NextFrame, 0, {}}}; }
};
struct WaitSeconds {
    float seconds;
    auto operator co_await() const {
        return detail::WaitAwaiter{{RoutineWait::Kind::ScaledTime, detail::ScaledNow() + seconds, {}}};
    }
};
struct WaitRealSeconds {
    float seconds;
    auto operator co_await() const {
        return detail::WaitAwaiter{{RoutineWait::Kind::RealTime, detail::RealNow() + seconds, {}}};
    }
};
struct WaitUntil {
    std::function<bool()> condition;
    auto operator co_await() const { return detail::WaitAwaiter{{RoutineWait::Kind::Condition, 0, condition}}; }
};

// Waits for any request object with IsDone(): the routine resumes in the first frame in
// which the request reports done. The request must outlive the wait.
template <typename Request>
    requires requires(const Request& r) { { r.IsDone() } -> std::convertible_to<bool>; }
auto Await(const Request& request) {
    const Request* r = &request;
    return detail::WaitAwaiter{{RoutineWait::Kind::Condition, 0, [r] { return r->IsDone(); }}};
}

} // namespace engine
