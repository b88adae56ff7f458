#pragma once
// Resumable routines: C++20 coroutines that wait a frame, a number of seconds of game time, or a
// pending request, and are resumed by the engine on the main thread.
//
//   Routine Load::LoadAsynchronously(int index) {
//       auto op = Scenes().LoadSceneAsync(index);
//       while (!op->IsDone()) { bar->SetValue(op->Progress() / 0.09f); co_await NextFrame(); }
//   }
//   StartRoutine(LoadAsynchronously(1));

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "platform/kits/pending.h"

namespace sg {

enum class WaitKind { None, Frame, Seconds, Pending };

struct WaitState {
    WaitKind kind = WaitKind::None;
    float delay = 0;                               // Seconds: as asked by the routine
    double until = 0;                              // Seconds: game time, set by the scheduler
    std::shared_ptr<const Pending> pending;         // Pending
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    WaitState& Wait() { return m_handle.promise().wait; }
    void Resume() { m_handle.resume(); }

private:
    void Reset()
    {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Resume in the next frame, after that frame's updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::Frame, 0, 0, nullptr}; }
    void await_resume() const noexcept {}
};

/// Resume once this many seconds of game time have passed.
// The awaiters have constructors on purpose: g++ 12 destroys a brace-initialised aggregate
// temporary in a co_await expression twice.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::Seconds, seconds, 0, nullptr}; }
    void await_resume() const noexcept {}
};

/// Resume in the first frame after the request reports done.
struct WaitFor {
    explicit WaitFor(std::shared_ptr<const Pending> p) : pending(std::move(p)) {}
    std::shared_ptr<const Pending> pending;
    bool await_ready() const noexcept { return !pending || pending->IsDone(); }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::Pending, 0, 0, pending}; }
    void await_resume() const noexcept {}
};

} // namespace sg
