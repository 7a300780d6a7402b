// An on/off switch on a component (enabled, a trigger, a kinematic body) that counts every
// change of any switch, and every component added: a system keeping something made from
// switches (physics parking an idle ragdoll) tells with one read that none has moved since.
#pragma once

#include <cstdint>

namespace kokoro {

class Switch {
public:
    constexpr Switch(bool on = false) : on_(on) {}  // NOLINT: implicit by design, set from a bool
    Switch(const Switch& o) : on_(o.on_) {}
    Switch& operator=(const Switch& o) { return *this = bool(o); }
    Switch& operator=(bool on) {
        if (on != on_) {
            on_ = on;
            ++changes_;
        }
        return *this;
    }
    operator bool() const { return on_; }  // NOLINT: read as a bool everywhere

    // Changes of every switch so far, components added counted too.
    static uint64_t changes() { return changes_; }
    static void Changed() { ++changes_; }

private:
    bool on_;
    static inline uint64_t changes_ = 0;
};

}  // namespace kokoro
