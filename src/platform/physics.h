#pragma once
// Colliders, trigger and collision callbacks, and ray casts. The engine's own physics world works
// headless without any physics library: it finds overlaps of moving colliders every physics step
// and dispatches enter/exit after the step. A vehicle backend feeds its own contacts in.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace sg {

/// Marks an object (and its child colliders) as moving; only pairs with a moving side are tested.
/// With a physics backend, a body that is not kinematic is simulated: it is pushed and pushes with
/// its mass, and game code drives it by forces; a kinematic body follows its object.
class Rigidbody : public Component {
    SG_COMPONENT(Rigidbody)
public:
    float mass = 1;
    /// World velocity, m/s; written back by the physics backend after each step.
    Vec3 velocity;
    /// World angular velocity, radians/s; written back like `velocity`.
    Vec3 angularVelocity;
    bool isKinematic = false;
    /// Off: the body's colliders take no part in contacts and triggers (a far-away car).
    bool detectCollisions = true;
    /// A simulated body that stays on its height and upright: it moves in x and z and turns about y.
    bool planar = false;
    /// Adds a force (N, world) for the next physics step, at the body's centre.
    void AddForce(const Vec3& force) { m_force += force; }
    /// Adds a torque (N m, world) for the next physics step.
    void AddTorque(const Vec3& torque) { m_torque += torque; }
    /// What was added since the last step; the backend takes it and clears it.
    Vec3 TakeForce() { Vec3 f = m_force; m_force = {}; return f; }
    Vec3 TakeTorque() { Vec3 t = m_torque; m_torque = {}; return t; }

private:
    Vec3 m_force, m_torque;
};

/// A collider's shape fields are read when the physics world first meets it (at the next physics
/// step or ray after it was added) and again whenever its object or a parent is moved; set them
/// while building the object.
class Collider : public Component {
    SG_COMPONENT(Collider)
public:
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vec3 center;             ///< local
    Vec3 size = Vec3::One(); ///< box, local
    float radius = 0.5f;     ///< sphere, local
    /// A zone: it reports what enters and leaves it and stops nothing. Two triggers never meet.
    bool isTrigger = false;

    /// The body it moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }
    /// Tag of the collider's own object.
    const std::string& Tag() const;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool m_registered = false;
    // The physics world's bookkeeping for its ray grid.
    std::uint8_t m_kind = 0;
    std::uint32_t m_index = 0;    ///< place in the world's list, which keeps registration order
    std::uint32_t m_slot = 0;     ///< place in the moving or wide list
    int m_cells[4] = {};          ///< first and last grid cell in x and in z
    std::uint32_t m_seen = 0;     ///< the last ray that tested it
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

class Engine;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// Nearest hit of a ray (direction need not be unit) within `maxDistance`, on layers in `mask`;
    /// of two hits at the same distance, the collider registered first. Fixed colliders are found
    /// through a grid, so a ray costs the same in any size of city.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e9f,
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
    /// The same answer found by testing every collider: the reference the grid is checked against.
    bool RaycastEveryCollider(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e9f,
                              std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
    /// Where the grid of fixed colliders lies, as of the last ray or step: its corner, its cell
    /// size and its cells in x and z (none before the first fixed collider). For checks and reports.
    struct GridLayout {
        float minX = 0, minZ = 0, cell = 0;
        int cellsX = 0, cellsZ = 0;
    };
    GridLayout RayGridLayout() const;
    /// A contact found by an outside physics backend during this step, dispatched with the rest.
    void ReportContact(Collider& a, Collider& b, const Vec3& point, const Vec3& relativeVelocity);
    /// A backend that reports every overlap itself (triggers included) turns the world's own
    /// overlap search off; it stays the headless double for runs without one.
    void SetOverlapsFromBackend(bool on) { m_overlapsFromBackend = on; }
    bool OverlapsFromBackend() const { return m_overlapsFromBackend; }

    // Engine use.
    /// Reads the engine's notes of moved objects, to keep the grid of fixed colliders current.
    void Attach(Engine& engine);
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
    void FindOverlaps();
    void Compact();

    /// In registration order; null where one was unregistered (squeezed out now and then).
    std::vector<Collider*> m_colliders;
    std::size_t m_holes = 0;
    struct Grid;
    struct RayTest;
    std::unique_ptr<Grid> m_grid; // brought up to date by const rays too
    std::vector<Contact> m_reported;
    using Pair = std::pair<Collider*, Collider*>;
    static Pair Key(Collider* a, Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    // Pairs in the order they were found (registration order), so callbacks run in a
    // reproducible order; the sorted key lists answer membership.
    std::vector<Pair> m_touchingList, m_nowList;
    std::vector<Pair> m_touching, m_now;
    bool m_overlapsFromBackend = false;
public:
    struct Shape; // a collider in world space, for one step

private:
    // Reused every step, so a step allocates nothing once warm.
    std::vector<Shape> m_shapes;
    std::vector<std::uint32_t> m_sweep;
    struct Found {
        std::uint32_t a, b; ///< shape indices, or ~0u and the reported contact's index in b
    };
    std::vector<Found> m_found;
    std::vector<Pair> m_enters, m_exits;
    std::vector<Contact> m_reportedNow;
};

} // namespace sg
