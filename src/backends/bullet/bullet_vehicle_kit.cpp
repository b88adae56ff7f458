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

} // namespace

struct BulletVehicleKit::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    KitShared shared;
    std::vector<std::unique_ptr<BulletVehicle>> vehicles;
    std::vector<std::unique_ptr<StaticBody>> statics;
    btStaticPlaneShape planeShape{btVector3(0, 1, 0), 0};
    btCollisionObject plane;
    bool planeInWorld = false;

    Engine* engine = nullptr;
    // What the scenes looked like when the statics were last gathered.
    const Scene* scene = nullptr;
    std::size_t activeCount = std::numeric_limits<std::size_t>::max();
    std::size_t persistentCount = std::numeric_limits<std::size_t>::max();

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
    std::map<const GameObject*, bool> sirens;
    float cameraHeight = 2;
    float cameraDistance = 6;
    ChaseCameraMode cameraMode = ChaseCameraMode::ThirdPerson;

    Impl()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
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
        s->object->setUserIndex(kKindStatic);
        s->object->setUserPointer(s.get());
        s->object->setFriction(0.6f);
        s->object->setRestitution(0.1f);
        statics.push_back(std::move(s));
    }

    // Static colliders are taken where they are when they appear; a scene change, a spawn or a
    // removal gathers them again.
    void GatherStatics()
    {
        std::erase_if(statics, [this](std::unique_ptr<StaticBody>& s) {
            if (s->collider) return false;
            SetInWorld(*s, false);
            return true;
        });
        std::unordered_set<const Collider*> known;
        for (auto& s : statics) known.insert(s->key);
        auto gather = [&](const Scene& sc) {
            for (Component* comp : sc.ComponentsInOrder()) {
                auto* c = dynamic_cast<Collider*>(comp);
                if (!c || c->isTrigger || c->AttachedRigidbody() || known.count(c) || OnVehicle(c->gameObject())) continue;
                Mirror(*c);
            }
        };
        if (const Scene* active = engine->ActiveScene()) gather(*active);
        gather(engine->Persistent());
    }

    void SyncStatics()
    {
        if (engine) {
            const Scene* active = engine->ActiveScene();
            const std::size_t ac = active ? active->ComponentsInOrder().size() : 0;
            const std::size_t pc = engine->Persistent().ComponentsInOrder().size();
            bool dead = std::any_of(statics.begin(), statics.end(), [](const auto& s) { return !s->collider; });
            if (active != scene || ac != activeCount || pc != persistentCount || dead) {
                GatherStatics();
                scene = active;
                activeCount = ac;
                persistentCount = pc;
            }
        }
        int inWorld = 0;
        for (auto& s : statics) {
            Collider* c = s->collider.get();
            SetInWorld(*s, c && Live(*c));
            inWorld += s->inWorld ? 1 : 0;
        }
        const bool wantPlane = inWorld == 0;
        if (wantPlane != planeInWorld) {
            if (wantPlane) world.addCollisionObject(&plane, btBroadphaseProxy::StaticFilter,
                                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            else world.removeCollisionObject(&plane);
            planeInWorld = wantPlane;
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
            if (!aCar && !bCar) continue;
            const btManifoldPoint* deepest = nullptr;
            float impulse = 0;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kTouchDistance) continue;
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
    auto it = m->sirens.find(&siren);
    return it != m->sirens.end() && it->second;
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
void BulletVehicleKit::SetSiren(GameObject& siren, bool on) { m->sirens[&siren] = on; }

float BulletVehicleKit::CameraHeight() const { return m->cameraHeight; }
void BulletVehicleKit::SetCameraHeight(float metres) { m->cameraHeight = metres; }
float BulletVehicleKit::CameraDistance() const { return m->cameraDistance; }
void BulletVehicleKit::SetCameraDistance(float metres) { m->cameraDistance = metres; }
ChaseCameraMode BulletVehicleKit::CameraMode() const { return m->cameraMode; }
void BulletVehicleKit::SetCameraMode(ChaseCameraMode mode) { m->cameraMode = mode; }

} // namespace sg
