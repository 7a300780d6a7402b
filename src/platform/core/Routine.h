// Timed routines: C++20 coroutines that wait in scaled game time or for the next frame.
// StartRoutine runs one at once up to its first wait; it then resumes from the frame loop at
// the first frame whose game time has reached its deadline. None is cancelled but with its scene.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace kokoro {

struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds };
        Wait wait = Wait::None;
        double deadline = 0;
        int suspendedFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool done() const { return !h_ || h_.done(); }
    // True when the routine's wait is over at this frame and game time.
    bool Ready(int frame, double time) const;
    // Resumes the routine; rethrows what its step threw (the routine is then over).
    void Resume();
    // Rethrows an error raised before the first wait.
    void RethrowError();

private:
    Handle h_;
};

}  // namespace kokoro
