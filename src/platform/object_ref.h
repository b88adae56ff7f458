#pragma once
// A reference to a scene object or component that reads as null once its target is destroyed.

#include <algorithm>
#include <memory>
#include <vector>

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

/// Objects marked by a kit (a siren switched on, an opponent driving). A destroyed object leaves
/// the set, so a new object that happens to get its address starts unmarked.
template <class T> class RefSet {
public:
    void Set(T& target, bool in)
    {
        std::erase_if(m_items, [&](const Ref<T>& r) { return !r || r.get() == &target; });
        if (in) m_items.emplace_back(&target);
    }
    bool Has(const T& target) const
    {
        return std::any_of(m_items.begin(), m_items.end(), [&](const Ref<T>& r) { return r.get() == &target; });
    }

private:
    std::vector<Ref<T>> m_items;
};

} // namespace sg
