#pragma once
// Scene objects: a name, tag, layer, active flag, a place in the hierarchy, a local transform, and
// the components that give it behaviour.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class Scene;
class GameObject;

/// A local transform field of an object: reads as its value, and every write tells the object, so
/// what depends on where things are hears of a move instead of comparing every object every step.
/// Members of the value are read through `->` (`o.localPosition->x`); writes go through `=`,
/// `+=`, `-=` and `*=`.
template <class T> class LocalField {
public:
    LocalField(GameObject& owner, const T& value) : m_owner(owner), m_value(value) {}
    LocalField(const LocalField&) = delete;
    LocalField& operator=(const LocalField& other) { return *this = other.m_value; }
    inline LocalField& operator=(const T& value);
    template <class U> LocalField& operator+=(const U& d) { return *this = m_value + d; }
    template <class U> LocalField& operator-=(const U& d) { return *this = m_value - d; }
    template <class U> LocalField& operator*=(const U& d) { return *this = m_value * d; }

    operator const T&() const { return m_value; }
    const T& get() const { return m_value; }
    const T* operator->() const { return &m_value; }
    template <class U> auto operator+(const U& o) const -> decltype(std::declval<const T&>() + o) { return m_value + o; }
    template <class U> auto operator-(const U& o) const -> decltype(std::declval<const T&>() - o) { return m_value - o; }
    template <class U> auto operator*(const U& o) const -> decltype(std::declval<const T&>() * o) { return m_value * o; }
    template <class U> auto operator/(const U& o) const -> decltype(std::declval<const T&>() / o) { return m_value / o; }
    T operator-() const { return -m_value; }

private:
    GameObject& m_owner;
    T m_value;
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    LocalField<Vec3> localPosition{*this, Vec3{}};
    LocalField<Quat> localRotation{*this, Quat{}};
    LocalField<Vec3> localScale{*this, Vec3::One()};

    // ---- world transform ----
    // Cached: recomputed only when this object's local transform, or an ancestor's, has changed
    // since the last read (checked by comparing, so the public local fields stay writable).
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    /// Local point of this object to world space, and back.
    Vec3 TransformPoint(const Vec3& local) const;
    /// Position, rotation and lossy scale in one look at the cache.
    void WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // ---- hierarchy ----
    GameObject* Parent() const { return m_parent; }
    const std::vector<GameObject*>& Children() const { return m_children; }
    /// Reparents; keeps the world placement unless `keepWorld` is false. Null makes it a root.
    void SetParent(GameObject* parent, bool keepWorld = true);
    /// A descendant by path of names ("Body/Wheel FL"), or a direct child by name.
    GameObject* FindChild(std::string_view path) const;
    /// The first descendant with that name, depth first.
    GameObject* FindDescendant(std::string_view name) const;
    GameObject* Root();

    // ---- activity ----
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_destroyRequested; }

    // ---- components ----
    template <class T, class... A> T* AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* c = owned.get();
        Attach(std::move(owned));
        return c;
    }
    template <class T> T* GetComponent() const
    {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : m_children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : m_children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    Scene& GetScene() const { return *m_scene; }
    const LifeToken& Life() const { return m_life; }

    /// Something that decides where the object and its subtree are, or whether they take part,
    /// changed: its local transform, its parent, its active flag, a component's enabled flag, a
    /// destroy request. Listed in its scene for `Scene::TakeChanged` (when the engine tracks changes).
    void NoteChanged()
    {
        if (m_changeUnread != 0xff) ListChanged();
    }

private:
    friend class Scene;
    friend class Engine;
    friend class PhysicsWorld;
    template <class T> friend class LocalField;

    void ListChanged();

    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    /// Brings the cached world transform up to date.
    void RefreshWorld() const;

    struct WorldCache {
        Vec3 localPosition, localScale;
        Quat localRotation;
        const GameObject* parent = nullptr;
        unsigned long long parentStamp = 0;
        Vec3 position, scale;
        Quat rotation;
        unsigned long long stamp = 0; ///< 0: never computed; else unique per computation
    };
    mutable WorldCache m_world;

    Scene* m_scene;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    LifeToken m_life;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;
    /// The readers (a bit each) that have its latest listing still to take; the bits of readers
    /// that do not exist stay set, so a full byte means every reader will hear of it.
    std::uint8_t m_changeUnread = 0;
    // Kept by the engine so the physics world can tell fixed colliders from moving ones by
    // walking up the parents without looking at every component.
    bool m_hasBody = false;
    unsigned short m_colliderCount = 0;
};

template <class T> LocalField<T>& LocalField<T>::operator=(const T& value)
{
    m_value = value;
    m_owner.NoteChanged();
    return *this;
}

template <class T> T* Component::GetComponent() const { return m_object->GetComponent<T>(); }

} // namespace sg
