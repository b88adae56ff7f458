#pragma once
// Colliders, trigger and collision callbacks, and ray casts. The engine's own physics world works
// headless without any physics library: it finds overlaps of moving colliders every physics step
// and dispatches enter/exit after the step. A vehicle backend feeds its own contacts in.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace sg {

/// Marks an object (and its child colliders) as moving; only pairs with a moving side are tested.
class Rigidbody : public Component {
    SG_COMPONENT(Rigidbody)
public:
    float mass = 1;
    Vec3 velocity;
    bool isKinematic = false;
};

class Collider : public Component {
    SG_COMPONENT(Collider)
public:
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vec3 center;             ///< local
    Vec3 size = Vec3::One(); ///< box, local
    float radius = 0.5f;     ///< sphere, local
    bool isTrigger = false;

    Rigidbody* AttachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }
    /// Tag of the collider's own object.
    const std::string& Tag() const;
    void OnDestroy() override;
};

struct Collision {
    Collider* collider = nullptr;       ///< the other collider
    GameObject* gameObject = nullptr;   ///< the other collider's object
    Vec3 point;
    Vec3 relativeVelocity;
    const std::string& Tag() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

constexpr std::uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// Nearest hit of a ray (direction need not be unit) within `maxDistance`, on layers in `mask`.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e9f,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
    /// A contact found by an outside physics backend during this step, dispatched with the rest.
    void ReportContact(Collider& a, Collider& b, const Vec3& point, const Vec3& relativeVelocity);

    // Engine use.
    void Register(Collider* c);
    void Unregister(Collider* c);
    /// Finds this step's overlaps and calls enter/exit callbacks.
    void Dispatch();

private:
    struct Contact {
        Collider* a;
        Collider* b;
        Vec3 point;
        Vec3 relativeVelocity;
    };
    std::vector<Collider*> m_colliders;
    std::vector<Contact> m_reported;
    using Pair = std::pair<Collider*, Collider*>;
    static Pair Key(Collider* a, Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    // Pairs in the order they were found (registration order), so callbacks run in a
    // reproducible order; the sets answer membership.
    std::vector<Pair> m_touchingList, m_nowList;
    std::set<Pair> m_touching, m_now;
public:
    struct Shape; // a collider in world space, for one step

private:
    // Reused every step, so a step allocates nothing once warm.
    std::vector<Shape> m_shapes;
    std::vector<Pair> m_enters, m_exits;
    std::vector<Contact> m_reportedNow;
};

} // namespace sg
