#include "backends/bullet/bullet_vehicle_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "backends/bullet/bullet_vehicle.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace sg {

using namespace bullet;

namespace {

constexpr int kSteeringControlTypes = 4;

constexpr std::array<Behaviour, 4> kBehaviours{{
    {"Default", 1.0f, 1.0f, 1.0f, 1.0f},
    {"Drift", 1.0f, 0.8f, 0.5f, 1.5f},
    {"Racing", 1.1f, 1.1f, 1.0f, 0.5f},
    {"Arcade", 1.05f, 1.05f, 3.0f, 1.5f},
}};

struct WheelModel {
    const char* name;
    float widthScale;
    Color color;
};

constexpr std::array<WheelModel, 5> kWheelModels{{
    {"Stock", 1.0f, {0.55f, 0.55f, 0.58f, 1}},
    {"Sport", 1.15f, {0.08f, 0.08f, 0.09f, 1}},
    {"Chrome", 1.0f, {0.85f, 0.86f, 0.9f, 1}},
    {"Gold", 1.1f, {0.83f, 0.66f, 0.22f, 1}},
    {"Offroad", 1.3f, {0.2f, 0.18f, 0.15f, 1}},
}};

// Contacts harder than this (N s per kg of car, i.e. a change of speed in m/s) dent the body; each
// further kDamageScale m/s is the whole of it.
constexpr float kDamageThreshold = 3;
constexpr float kDamageScale = 40;
// Manifold points farther apart than this do not touch.
constexpr float kTouchDistance = 0.02f;

bool Live(const Collider& c) { return c.gameObject().ActiveInHierarchy() && c.IsEnabled() && !c.IsDestroyed(); }

// Bullet fills pools of 4096 contact manifolds and 4096 pair algorithms up front (about 4 MB, all
// touched); driving through the city keeps a handful of pairs in touch (wheels are rays), and past
// the pool Bullet allocates one at a time.
btDefaultCollisionConstructionInfo SmallPools()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

} // namespace

struct BulletVehicleKit::Impl {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    KitShared shared;
    std::vector<std::unique_ptr<BulletVehicle>> vehicles;
    std::vector<std::unique_ptr<StaticBody>> statics;
    std::vector<std::unique_ptr<TriggerBody>> triggers;
    std::vector<std::unique_ptr<SceneBody>> bodies;
    btStaticPlaneShape planeShape{btVector3(0, 1, 0), 0};
    btCollisionObject plane;
    bool planeInWorld = false;

    Engine* engine = nullptr;
    // What the scenes looked like when the statics were last gathered.
    Ref<const Scene> scene;
    unsigned long long activeStamp = 0;
    unsigned long long persistentStamp = 0;
    bool gathered = false;
    int staticsInWorld = 0;
    // Fixed statics and triggers by their object and each of its ancestors: a change the engine
    // notes on one of those (a move, activity, enabling, destroying) may concern them. A city holds
    // thousands; only these are looked at again, so a step costs the same in any size of city.
    struct Watched {
        StaticBody* statik = nullptr;
        TriggerBody* trigger = nullptr;
    };
    std::unordered_map<const GameObject*, std::vector<Watched>> watchers;
    std::vector<TriggerBody*> riding; ///< triggers on a body: followed every step
    std::vector<GameObject*> changed;
    int changeReader = 0;

    BulletVehicle* player = nullptr;
    std::vector<VehicleSettings> references;
    int selectedReference = -1;
    std::array<MaterialPtr, kWheelModels.size()> wheelMaterials;
    int steeringControlType = 0;
    int behaviourPreset = 0;
    int gasType = 0;
    int gearType = 0;
    bool brakeHeld = false;
    bool dashboardLights = false;
    bool sceneSirens = false;
    RefSet<GameObject> sirens;
    float cameraHeight = 2;
    float cameraDistance = 6;
    ChaseCameraMode cameraMode = ChaseCameraMode::ThirdPerson;

    Impl()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static objects are placed again by hand when they move, so only moving ones need new bounds.
        world.setForceUpdateAllAabbs(false);
        shared.world = &world;
        plane.setCollisionShape(&planeShape);
        plane.setUserIndex(kKindGround);
        plane.setFriction(0.8f);
    }

    ~Impl()
    {
        // The world frees the broadphase entries of what is still in it: take everything out first.
        vehicles.clear();
        for (auto& s : statics)
            if (s->inWorld) world.removeCollisionObject(s->object.get());
        for (auto& t : triggers)
            if (t->inWorld) world.removeCollisionObject(t->object.get());
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->rigid.get());
        if (planeInWorld) world.removeCollisionObject(&plane);
    }

    BulletVehicle* Find(const GameObject& car) const
    {
        for (auto& v : vehicles)
            if (v->Object() == &car) return v.get();
        return nullptr;
    }

    void SetInWorld(StaticBody& s, bool in)
    {
        if (s.inWorld == in) return;
        if (in) world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        else world.removeCollisionObject(s.object.get());
        s.inWorld = in;
        staticsInWorld += in ? 1 : -1;
    }

    // In the world while its collider takes part; placed again where game code moved it.
    void SyncStatic(StaticBody& s)
    {
        Collider* c = s.collider.get();
        SetInWorld(s, c && Live(*c));
        if (s.inWorld) FollowObject(s, *c);
    }

    /// A fixed static or trigger that game code moved is put where its object now is.
    template <class Mirrored> void FollowObject(Mirrored& m, const Collider& c)
    {
        const GameObject& o = c.gameObject();
        const Vec3 p = o.Position();
        const Quat q = o.Rotation();
        if (p == m.position && q == m.rotation) return;
        m.position = p;
        m.rotation = q;
        m.object->setWorldTransform(PoseOf(c));
        world.updateSingleAabb(m.object.get());
    }

    void SyncTrigger(TriggerBody& t)
    {
        Collider* c = t.collider.get();
        Rigidbody* rb = t.body.get();
        const bool in = c && Live(*c) && (!rb || rb->detectCollisions);
        if (in != t.inWorld) {
            // Two triggers never meet (a zone only counts what is solid), and a fixed one only
            // meets what moves. In dense traffic the zones of neighbouring cars overlap all the
            // time: testing them against each other would cost per pair of nearby cars.
            const int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger ^
                             (rb ? 0 : btBroadphaseProxy::StaticFilter);
            if (in) world.addCollisionObject(t.object.get(), btBroadphaseProxy::SensorTrigger, mask);
            else world.removeCollisionObject(t.object.get());
            t.inWorld = in;
        }
        if (in) FollowObject(t, *c);
    }

    void Watch()
    {
        watchers.clear();
        riding.clear();
        auto watch = [this](const Collider* c, Watched w) {
            if (!c) return;
            for (const GameObject* o = &c->gameObject(); o; o = o->Parent()) watchers[o].push_back(w);
        };
        for (auto& s : statics) watch(s->collider.get(), {s.get(), nullptr});
        for (auto& t : triggers) {
            if (t->body) riding.push_back(t.get());
            else watch(t->collider.get(), {nullptr, t.get()});
        }
    }

    bool OnVehicle(const GameObject& o) const
    {
        for (const GameObject* p = &o; p; p = p->Parent())
            if (Find(*p)) return true;
        return false;
    }

    void Mirror(Collider& c)
    {
        GameObject& o = c.gameObject();
        const Vec3 scale = o.LossyScale();
        auto s = std::make_unique<StaticBody>();
        s->collider = &c;
        s->key = &c;
        if (c.shape == Collider::Shape::Sphere) {
            s->shape = std::make_unique<btSphereShape>(c.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
        } else {
            s->shape = std::make_unique<btBoxShape>(btVector3(std::abs(c.size.x * scale.x) * 0.5f, std::abs(c.size.y * scale.y) * 0.5f,
                                                              std::abs(c.size.z * scale.z) * 0.5f));
        }
        s->object = std::make_unique<btCollisionObject>();
        s->object->setCollisionShape(s->shape.get());
        s->object->setWorldTransform(btTransform(ToBt(o.Rotation()), ToBt(o.TransformPoint(c.center))));
        // Asleep, the world leaves its bounds alone every step (a city holds thousands of these);
        // it is placed again by hand when it moves.
        s->object->setActivationState(ISLAND_SLEEPING);
        s->object->setUserIndex(kKindStatic);
        s->object->setUserPointer(s.get());
        s->object->setFriction(0.6f);
        s->object->setRestitution(0.1f);
        s->position = o.Position();
        s->rotation = o.Rotation();
        statics.push_back(std::move(s));
    }

    static std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c, const Vec3& scale)
    {
        if (c.shape == Collider::Shape::Sphere)
            return std::make_unique<btSphereShape>(c.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
        return std::make_unique<btBoxShape>(
            btVector3(std::abs(c.size.x * scale.x) * 0.5f, std::abs(c.size.y * scale.y) * 0.5f, std::abs(c.size.z * scale.z) * 0.5f));
    }

    static btTransform PoseOf(const Collider& c)
    {
        const GameObject& o = c.gameObject();
        return btTransform(ToBt(o.Rotation()), ToBt(o.TransformPoint(c.center)));
    }

    void MirrorTrigger(Collider& c)
    {
        GameObject& o = c.gameObject();
        auto t = std::make_unique<TriggerBody>();
        t->collider = &c;
        t->key = &c;
        t->body = c.AttachedRigidbody();
        t->shape = ShapeOf(c, o.LossyScale());
        t->object = std::make_unique<btCollisionObject>();
        t->object->setCollisionShape(t->shape.get());
        t->object->setWorldTransform(PoseOf(c));
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= t->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        t->object->setCollisionFlags(flags);
        t->object->setActivationState(t->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        t->object->setUserIndex(kKindTrigger);
        t->object->setUserPointer(t.get());
        t->position = o.Position();
        t->rotation = o.Rotation();
        triggers.push_back(std::move(t));
    }

    // The body's solid colliders, placed relative to its object, as one compound.
    void MirrorBody(Rigidbody& rb)
    {
        GameObject& root = rb.gameObject();
        auto b = std::make_unique<SceneBody>();
        b->body = &rb;
        b->key = &rb;
        b->shape = std::make_unique<btCompoundShape>();
        std::vector<Collider*> colliders;
        root.GetComponentsInChildren(colliders, true);
        const Quat toRoot = root.Rotation().Inverse();
        for (Collider* c : colliders) {
            if (c->isTrigger || c->AttachedRigidbody() != &rb) continue;
            GameObject& o = c->gameObject();
            auto part = ShapeOf(*c, o.LossyScale());
            const Vec3 centre = root.InverseTransformPoint(o.TransformPoint(c->center));
            b->shape->addChildShape(btTransform(ToBt(toRoot * o.Rotation()), ToBt(centre)), part.get());
            b->parts.push_back(std::move(part));
            b->colliders.emplace_back(c);
        }
        if (b->parts.empty()) return;
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->shape.get());
        info.m_friction = 0.5f;
        info.m_restitution = 0.1f;
        b->rigid = std::make_unique<btRigidBody>(info);
        b->rigid->setUserIndex(kKindBody);
        b->rigid->setUserPointer(b.get());
        b->rigid->setActivationState(DISABLE_DEACTIVATION);
        bodies.push_back(std::move(b));
    }

    // Takes a body out of the world and puts it back as it now is: simulated or kinematic.
    void PlaceBody(SceneBody& b, bool in)
    {
        Rigidbody& rb = *b.body;
        const bool dynamic = !rb.isKinematic;
        if (b.inWorld && (!in || dynamic != b.dynamic)) {
            world.removeRigidBody(b.rigid.get());
            b.inWorld = false;
        }
        if (!in || b.inWorld) return;
        btRigidBody& r = *b.rigid;
        GameObject& o = rb.gameObject();
        if (dynamic) {
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(rb.mass, inertia);
            r.setMassProps(rb.mass, inertia);
            r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            r.setLinearFactor(rb.planar ? btVector3(1, 0, 1) : btVector3(1, 1, 1));
            r.setAngularFactor(rb.planar ? btVector3(0, 1, 0) : btVector3(1, 1, 1));
        } else {
            r.setMassProps(0, btVector3(0, 0, 0));
            r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        r.updateInertiaTensor();
        r.setWorldTransform(btTransform(ToBt(o.Rotation()), ToBt(o.Position())));
        r.setLinearVelocity(ToBt(rb.velocity));
        r.setAngularVelocity(ToBt(rb.angularVelocity));
        r.clearForces();
        world.addRigidBody(&r);
        // A planar body keeps its height: the world's gravity would only press it into the road.
        if (dynamic && rb.planar) r.setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
        b.dynamic = dynamic;
        b.position = o.Position();
        b.rotation = o.Rotation();
    }

    // Colliders are taken when they appear; a scene change, a spawn or a removal gathers again.
    // Solid colliders without a body become static bodies, triggers become triggers, and every
    // Rigidbody that is not one of the kit's cars becomes a body of the world.
    void GatherStatics()
    {
        std::erase_if(statics, [this](std::unique_ptr<StaticBody>& s) {
            if (s->collider) return false;
            SetInWorld(*s, false);
            return true;
        });
        std::erase_if(triggers, [this](std::unique_ptr<TriggerBody>& t) {
            if (t->collider) return false;
            if (t->inWorld) world.removeCollisionObject(t->object.get());
            return true;
        });
        std::erase_if(bodies, [this](std::unique_ptr<SceneBody>& b) {
            if (b->body) return false;
            if (b->inWorld) world.removeRigidBody(b->rigid.get());
            return true;
        });
        std::unordered_set<const void*> known;
        for (auto& s : statics) known.insert(s->key);
        for (auto& t : triggers) known.insert(t->key);
        for (auto& b : bodies) known.insert(b->key);
        auto gather = [&](const Scene& sc) {
            for (Component* comp : sc.ComponentsInOrder()) {
                if (auto* rb = dynamic_cast<Rigidbody*>(comp)) {
                    if (!known.count(rb) && !OnVehicle(rb->gameObject())) MirrorBody(*rb);
                    continue;
                }
                auto* c = dynamic_cast<Collider*>(comp);
                if (!c || known.count(c)) continue;
                if (c->isTrigger) MirrorTrigger(*c);
                else if (!c->AttachedRigidbody() && !OnVehicle(c->gameObject())) Mirror(*c);
            }
        };
        if (const Scene* active = engine->ActiveScene()) gather(*active);
        gather(engine->Persistent());
        // A trigger riding on a body never meets that body: parts of one object do not touch.
        std::unordered_map<const Rigidbody*, const btCollisionObject*> bodyObjects;
        for (auto& b : bodies)
            if (b->body) bodyObjects[b->body.get()] = b->rigid.get();
        for (auto& t : triggers) {
            if (t->ownBodyIgnored || !t->body) continue;
            auto it = bodyObjects.find(t->body.get());
            if (it == bodyObjects.end()) continue;
            t->object->setIgnoreCollisionCheck(it->second, true);
            t->ownBodyIgnored = true;
        }
    }

    // Before the world steps: what is in it, where game code moved things, the forces of this step.
    void SyncBodies()
    {
        for (TriggerBody* t : riding) SyncTrigger(*t);
        for (auto& b : bodies) {
            Rigidbody* rb = b->body.get();
            if (!rb) continue;
            GameObject& o = rb->gameObject();
            PlaceBody(*b, o.ActiveInHierarchy() && rb->IsEnabled() && rb->detectCollisions);
            if (!b->inWorld) continue;
            btRigidBody& r = *b->rigid;
            const Vec3 p = o.Position();
            const Quat q = o.Rotation();
            if (!b->dynamic) {
                r.setWorldTransform(btTransform(ToBt(q), ToBt(p)));
                r.setLinearVelocity(ToBt(rb->velocity));
                b->position = p;
                b->rotation = q;
                continue;
            }
            // Moved by game code since the last step: it is put there.
            if (!(p == b->position && q == b->rotation)) {
                r.setWorldTransform(btTransform(ToBt(q), ToBt(p)));
                r.setLinearVelocity(ToBt(rb->velocity));
                r.setAngularVelocity(ToBt(rb->angularVelocity));
            }
            r.applyCentralForce(ToBt(rb->TakeForce()));
            r.applyTorque(ToBt(rb->TakeTorque()));
        }
    }

    // After the world stepped: simulated bodies move their objects.
    void WriteBackBodies()
    {
        for (auto& b : bodies) {
            Rigidbody* rb = b->body.get();
            if (!rb || !b->inWorld || !b->dynamic) continue;
            const btRigidBody& r = *b->rigid;
            GameObject& o = rb->gameObject();
            o.SetPosition(FromBt(r.getWorldTransform().getOrigin()));
            o.SetRotation(FromBt(r.getWorldTransform().getRotation()));
            rb->velocity = FromBt(r.getLinearVelocity());
            rb->angularVelocity = FromBt(r.getAngularVelocity());
            b->position = o.Position();
            b->rotation = o.Rotation();
        }
    }

    // Gathers again when colliders came or went or objects changed parent; otherwise looks only at
    // the statics and fixed triggers under objects the engine noted changed since the last step.
    void SyncStatics()
    {
        if (engine) SyncSceneStatics();
        const bool wantPlane = staticsInWorld == 0;
        if (wantPlane != planeInWorld) {
            if (wantPlane) world.addCollisionObject(&plane, btBroadphaseProxy::StaticFilter,
                                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            else world.removeCollisionObject(&plane);
            planeInWorld = wantPlane;
        }
    }

    void SyncSceneStatics()
    {
        Scene* active = engine->ActiveScene();
        Scene& persistent = engine->Persistent();
        const unsigned long long as = active ? active->StructureStamp() : 0;
        const unsigned long long ps = persistent.StructureStamp();
        if (!gathered || active != scene.get() || as != activeStamp || ps != persistentStamp) {
            GatherStatics();
            Watch();
            scene = active;
            activeStamp = as;
            persistentStamp = ps;
            gathered = true;
            if (active) active->TakeChanged(changeReader, changed);
            persistent.TakeChanged(changeReader, changed);
            for (auto& st : statics) SyncStatic(*st);
            for (auto& t : triggers) SyncTrigger(*t);
        } else {
            for (Scene* sc : {active, &persistent}) {
                if (!sc) continue;
                sc->TakeChanged(changeReader, changed);
                for (const GameObject* o : changed) {
                    auto it = watchers.find(o);
                    if (it == watchers.end()) continue;
                    for (const Watched& w : it->second) {
                        if (w.statik) SyncStatic(*w.statik);
                        else SyncTrigger(*w.trigger);
                    }
                }
            }
        }
    }

    void ReportContacts()
    {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const bool aCar = a->getUserIndex() == kKindVehicle, bCar = b->getUserIndex() == kKindVehicle;
            // A trigger counts only what is inside it; solid things also what they rest against.
            const bool trigger = a->getUserIndex() == kKindTrigger || b->getUserIndex() == kKindTrigger;
            const float touch = trigger ? 0.0f : kTouchDistance;
            const btManifoldPoint* deepest = nullptr;
            float impulse = 0;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > touch) continue;
                impulse += float(pt.getAppliedImpulse());
                if (!deepest || pt.getDistance() < deepest->getDistance()) deepest = &pt;
            }
            if (!deepest) continue;
            for (auto [body, car] : {std::pair{a, aCar}, std::pair{b, bCar}}) {
                if (!car) continue;
                auto* v = static_cast<BulletVehicle*>(body->getUserPointer());
                const float perKg = impulse / float(v->Body().getMass() > 0 ? v->Body().getMass() : 1);
                if (perKg > kDamageThreshold) v->AddDamage((perKg - kDamageThreshold) / kDamageScale);
            }
            if (!engine) continue;
            Collider* ca = EngineColliderOf(a, deepest->m_index0);
            Collider* cb = EngineColliderOf(b, deepest->m_index1);
            if (!ca || !cb) continue;
            const btVector3 point = deepest->getPositionWorldOnB();
            auto velocity = [&point](const btCollisionObject* o) {
                const btRigidBody* rb = btRigidBody::upcast(o);
                return rb ? rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
            };
            engine->physics.ReportContact(*ca, *cb, FromBt(point), FromBt(velocity(a) - velocity(b)));
        }
        if (!engine) return;
        for (auto& v : vehicles) {
            Collider* self = v->EngineCollider();
            if (!self || !v->InWorld()) continue;
            for (int w = 0; w < v->WheelCount(); ++w) {
                Collider* ground = EngineColliderOf(v->GroundObject(w), v->GroundPart(w));
                if (!ground || ground == self) continue;
                WheelHit hit;
                v->GetGroundHit(static_cast<Wheel>(w), hit);
                engine->physics.ReportContact(*self, *ground, hit.point, FromBt(v->Body().getLinearVelocity()));
            }
        }
    }
};

BulletVehicleKit::BulletVehicleKit() : m(std::make_unique<Impl>()) {}

BulletVehicleKit::~BulletVehicleKit() = default;

void BulletVehicleKit::Attach(Engine& engine)
{
    m->engine = &engine;
    // Only statics under objects that changed are looked at again each step.
    m->changeReader = engine.TrackChanges();
    // Every collider of a scene is in the kit's world, so its contacts and overlaps come from there.
    engine.physics.SetOverlapsFromBackend(true);
    engine.AddPhysicsStepper([this](float dt) { Step(dt); });
}

void BulletVehicleKit::Step(float dt)
{
    Impl& k = *m;
    // A car object removed without its vehicle takes the vehicle with it.
    std::erase_if(k.vehicles, [&k](const std::unique_ptr<BulletVehicle>& v) {
        if (v->Alive()) return false;
        if (k.player == v.get()) k.player = nullptr;
        return true;
    });
    k.SyncStatics();
    k.SyncBodies();
    for (auto& v : k.vehicles) {
        // An inactive car object takes no part until it is shown again.
        v->SetInWorld(v->Object()->ActiveInHierarchy());
        if (!v->InWorld()) continue;
        v->SetHeldBrake(v.get() == k.player && k.brakeHeld);
        v->PreStep(dt);
    }
    k.world.stepSimulation(dt, 0, dt);
    for (auto& v : k.vehicles)
        if (v->InWorld()) v->PostStep();
    k.WriteBackBodies();
    k.ReportContacts();
}

int BulletVehicleKit::VehicleCount() const { return int(m->vehicles.size()); }

int BulletVehicleKit::StaticBodyCount() const
{
    return int(std::count_if(m->statics.begin(), m->statics.end(), [](const auto& s) { return s->inWorld; }));
}

bool BulletVehicleKit::GroundPlaneInUse() const { return m->planeInWorld; }

bool BulletVehicleKit::SceneSirens() const { return m->sceneSirens; }

bool BulletVehicleKit::SirenOn(const GameObject& siren) const
{
    return m->sirens.Has(siren);
}

int BulletVehicleKit::GasType() const { return m->gasType; }
int BulletVehicleKit::GearType() const { return m->gearType; }

int BulletVehicleKit::FittedWheels(const VehicleController& vehicle) const
{
    auto* v = dynamic_cast<const BulletVehicle*>(&vehicle);
    return v ? v->FittedWheels() : -1;
}

std::vector<std::string> BulletVehicleKit::BehaviourPresetNames()
{
    std::vector<std::string> names;
    for (const Behaviour& b : kBehaviours) names.emplace_back(b.name);
    return names;
}

std::vector<std::string> BulletVehicleKit::WheelModelNames()
{
    std::vector<std::string> names;
    for (const WheelModel& w : kWheelModels) names.emplace_back(w.name);
    return names;
}

VehicleController& BulletVehicleKit::CreateVehicle(GameObject& car, const VehicleDesign& design)
{
    RemoveVehicle(car);
    m->vehicles.push_back(std::make_unique<BulletVehicle>(m->shared, car, design));
    BulletVehicle& v = *m->vehicles.back();
    // A static mirror of this car's own colliders would trap it: gather again without them.
    std::erase_if(m->statics, [this](std::unique_ptr<StaticBody>& s) {
        Collider* c = s->collider.get();
        if (!c || !m->OnVehicle(c->gameObject())) return false;
        m->SetInWorld(*s, false);
        return true;
    });
    // Nor may the car's own Rigidbody stay a body of its own, gathered before the car became a vehicle.
    std::erase_if(m->bodies, [this](std::unique_ptr<SceneBody>& b) {
        Rigidbody* rb = b->body.get();
        if (!rb || !m->OnVehicle(rb->gameObject())) return false;
        if (b->inWorld) m->world.removeRigidBody(b->rigid.get());
        return true;
    });
    v.PostStep();
    return v;
}

void BulletVehicleKit::RemoveVehicle(GameObject& car)
{
    auto it = std::find_if(m->vehicles.begin(), m->vehicles.end(), [&car](const auto& v) { return v->Object() == &car; });
    if (it == m->vehicles.end()) return;
    if (m->player == it->get()) m->player = nullptr;
    m->vehicles.erase(it);
}

VehicleController* BulletVehicleKit::VehicleOf(const GameObject& car) const { return m->Find(car); }

VehicleController* BulletVehicleKit::PlayerVehicle() const { return m->player; }

void BulletVehicleKit::SetPlayerVehicle(VehicleController* vehicle)
{
    auto* v = dynamic_cast<BulletVehicle*>(vehicle);
    if (vehicle && !v) LogWarning("vehicle", "the player vehicle must be one of this kit's vehicles");
    m->player = v;
}

void BulletVehicleKit::ResetToReference(VehicleController& vehicle)
{
    if (m->references.empty()) {
        vehicle.ApplySettings(VehicleSettings{});
        return;
    }
    const bool inList = m->selectedReference >= 0 && m->selectedReference < int(m->references.size());
    vehicle.ApplySettings(m->references[inList ? std::size_t(m->selectedReference) : 0]);
}

void BulletVehicleKit::SetReferenceVehicles(std::vector<VehicleSettings> vehicles, int selected)
{
    m->references = std::move(vehicles);
    m->selectedReference = selected;
}

int BulletVehicleKit::ChangeableWheelCount() const { return int(kWheelModels.size()); }

void BulletVehicleKit::ChangeWheels(VehicleController& vehicle, int index)
{
    auto* v = dynamic_cast<BulletVehicle*>(&vehicle);
    if (!v || index < 0 || index >= int(kWheelModels.size())) return;
    const WheelModel& model = kWheelModels[std::size_t(index)];
    MaterialPtr& material = m->wheelMaterials[std::size_t(index)];
    if (!material) {
        material = std::make_shared<Material>(std::string("Wheel ") + model.name);
        material->SetMainColor(model.color);
    }
    for (int i = 0; i < v->WheelCount(); ++i) {
        GameObject* wheel = v->WheelObject(i);
        if (!wheel) continue;
        std::vector<MeshRenderer*> renderers;
        wheel->GetComponentsInChildren(renderers, true);
        for (MeshRenderer* r : renderers) {
            // Wheel meshes are cylinders whose height is the tyre's width.
            if (r->mesh.kind == MeshKind::Cylinder) r->mesh.size.y = v->WheelWidth() * model.widthScale;
            r->materials = {material};
        }
    }
    v->SetFittedWheels(index);
}

bool BulletVehicleKit::AutomaticGears() const { return m->shared.automaticGears; }
void BulletVehicleKit::SetAutomaticGears(bool on) { m->shared.automaticGears = on; }

int BulletVehicleKit::SteeringControlType() const { return m->steeringControlType; }

void BulletVehicleKit::SetSteeringControlType(int type)
{
    if (type >= 0 && type < kSteeringControlTypes) m->steeringControlType = type;
}

int BulletVehicleKit::BehaviourPreset() const { return m->behaviourPreset; }

void BulletVehicleKit::SetBehaviourPreset(int index)
{
    if (index < 0 || index >= int(kBehaviours.size())) return;
    m->behaviourPreset = index;
    m->shared.behaviour = kBehaviours[std::size_t(index)];
}

void BulletVehicleKit::RefreshDrivingControls(int gasType, int gearType)
{
    m->gasType = gasType;
    m->gearType = gearType;
}

void BulletVehicleKit::SetBrakeButtonHeld(bool held) { m->brakeHeld = held; }
bool BulletVehicleKit::BrakeButtonHeld() const { return m->brakeHeld; }
void BulletVehicleKit::SetDashboardLights(bool on) { m->dashboardLights = on; }
bool BulletVehicleKit::DashboardLights() const { return m->dashboardLights; }
void BulletVehicleKit::SetSceneSirens(bool on) { m->sceneSirens = on; }
void BulletVehicleKit::SetSiren(GameObject& siren, bool on) { m->sirens.Set(siren, on); }

float BulletVehicleKit::CameraHeight() const { return m->cameraHeight; }
void BulletVehicleKit::SetCameraHeight(float metres) { m->cameraHeight = metres; }
float BulletVehicleKit::CameraDistance() const { return m->cameraDistance; }
void BulletVehicleKit::SetCameraDistance(float metres) { m->cameraDistance = metres; }
ChaseCameraMode BulletVehicleKit::CameraMode() const { return m->cameraMode; }
void BulletVehicleKit::SetCameraMode(ChaseCameraMode mode) { m->cameraMode = mode; }

} // namespace sg
