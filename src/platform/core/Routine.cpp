// Waits of timed routines, in scaled game time.
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace kokoro {

// Stores what each co_await waits for in the promise, where Ready checks it before Resume runs the
// next step. Resume needs a routine that is not done.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    deadline = Time::timePrecise() + double(w.seconds);
    suspendedFrame = Time::frameCount();
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    suspendedFrame = Time::frameCount();
    return {};
}

bool Routine::Ready(int frame, double time) const {
    if (done()) return false;
    const promise_type& p = h_.promise();
    // Even a zero-second wait lasts until a later frame.
    if (frame <= p.suspendedFrame) return false;
    if (p.wait == promise_type::Wait::Seconds) return time >= p.deadline - 1e-7;
    return true;
}

void Routine::Resume() {
    h_.resume();
    RethrowError();
}

void Routine::RethrowError() {
    if (h_ && h_.promise().error) {
        // Clearing the stored error first means it is thrown only once.
        auto e = std::exchange(h_.promise().error, nullptr);
        std::rethrow_exception(e);
    }
}

}  // namespace kokoro
