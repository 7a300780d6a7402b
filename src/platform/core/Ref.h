// A reference set in the scene. Dereferencing an empty one is a setup error: it throws
// MissingReference, which the frame loop catches around each hook and routine step.
#pragma once

#include <stdexcept>
#include <string>

namespace kokoro {

struct MissingReference : std::runtime_error {
    MissingReference() : std::runtime_error("missing reference") {}
};

// A neighbour looked up at run time (a component on the same object) that must be there: its
// absence is a setup error, like an empty reference.
template <class T>
T& Need(T* p) {
    if (!p) throw MissingReference();
    return *p;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {}  // NOLINT: implicit by design, a Ref is set from a pointer
    T* operator->() const {
        if (!p_) throw MissingReference();
        return p_;
    }
    T& operator*() const {
        if (!p_) throw MissingReference();
        return *p_;
    }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

}  // namespace kokoro
