#pragma once
// Something that completes later (a scene load, a web request); routines can co_await it.

namespace sg {

struct Pending {
    virtual ~Pending() = default;
    /// True once the work has completed, successfully or not.
    virtual bool IsDone() const = 0;
};

} // namespace sg
