#pragma once
// A reference to a scene object or component that reads as null once its target is destroyed.

#include <memory>

namespace sg {

/// Owned by every object and component; references hold a weak pointer to it.
using LifeToken = std::shared_ptr<const bool>;

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { *this = target; }
    Ref& operator=(T* target)
    {
        m_target = target;
        m_life = target ? std::weak_ptr<const bool>(target->Life()) : std::weak_ptr<const bool>();
        return *this;
    }
    T* get() const { return m_target && !m_life.expired() ? m_target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

private:
    T* m_target = nullptr;
    std::weak_ptr<const bool> m_life;
};

} // namespace sg
