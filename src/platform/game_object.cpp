/*
 * Keeps each object's place in the scene tree, derives its world pose from local values, and
 * passes activation down to the engine. World getters go through RefreshWorld, which recomputes a
 * cached pose only when a local value, the parent or the parent's stamp differs, so local fields
 * can be written directly. SetParent and SetActive both end in RefreshActive, which updates the
 * subtree's flags and then calls the engine's hooks. Attach enters a component in the object's and
 * scene's lists before telling the engine.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace sg {

GameObject::GameObject(Scene& scene, std::string name)
    : name(std::move(name)), m_scene(&scene), m_life(std::make_shared<const bool>(true))
{
}

GameObject::~GameObject() = default;

namespace {
// One stamp per computation across all objects, so a child can tell that its parent was recomputed.
unsigned long long g_nextWorldStamp = 1;
} // namespace

void GameObject::RefreshWorld() const
{
    // The cache is written from const getters, so even reading a pose changes state, including the
    // shared stamp counter.
    WorldCache& w = m_world;
    unsigned long long parentStamp = 0;
    if (m_parent) {
        // The parent is refreshed first, up to the root, so a change in any ancestor arrives here
        // as a new parent stamp.
        m_parent->RefreshWorld();
        parentStamp = m_parent->m_world.stamp;
    }
    // Stamp 0 means not computed yet; real stamps start at 1. A root compares against parent stamp
    // 0.
    if (w.stamp != 0 && w.parent == m_parent && w.parentStamp == parentStamp && w.localPosition == localPosition &&
        w.localRotation == localRotation && w.localScale == localScale)
        return;
    if (m_parent) {
        const WorldCache& p = m_parent->m_world;
        w.scale = p.scale.Scaled(localScale);
        w.rotation = p.rotation * localRotation;
        // Scale applies first, then rotation, then translation: an unrotated parent at x = 10 with
        // scale 2 puts a child with local x = 1 at 12.
        w.position = p.position + p.rotation * p.scale.Scaled(localPosition);
    } else {
        w.scale = localScale;
        w.rotation = localRotation;
        w.position = localPosition;
    }
    w.parent = m_parent;
    w.parentStamp = parentStamp;
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.stamp = g_nextWorldStamp++;
}

Vec3 GameObject::LossyScale() const
{
    RefreshWorld();
    return m_world.scale;
}

Quat GameObject::Rotation() const
{
    RefreshWorld();
    return m_world.rotation;
}

Vec3 GameObject::Position() const
{
    RefreshWorld();
    return m_world.position;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const
{
    RefreshWorld();
    return m_world.position + m_world.rotation * m_world.scale.Scaled(local);
}

void GameObject::WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const
{
    RefreshWorld();
    position = m_world.position;
    rotation = m_world.rotation;
    scale = m_world.scale;
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const
{
    // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with
    // near-zero scale is divided by 1 instead, which keeps the result finite.
    Vec3 p = Rotation().Inverse() * (world - Position());
    Vec3 s = LossyScale();
    auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
    return {p.x / safe(s.x), p.y / safe(s.y), p.z / safe(s.z)};
}

void GameObject::SetPosition(const Vec3& world)
{
    localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

void GameObject::SetRotation(const Quat& world)
{
    localRotation = m_parent ? m_parent->Rotation().Inverse() * world : world;
}

void GameObject::ListChanged()
{
    if (!m_scene->GetEngine().TracksChanges()) return;
    m_changeUnread = 0xff;
    m_scene->m_changed.push_back(this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld)
{
    if (parent == m_parent) return;
    // A cycle would make the upward walks in RefreshWorld and Root endless.
    for (GameObject* p = parent; p; p = p->m_parent)
        SG_CHECK(p != this, "SetParent would make an object its own ancestor");
    SG_CHECK(!parent || &parent->GetScene() == m_scene, "SetParent across scenes");
    // The world pose must be read before relinking, since afterwards it would be computed from the
    // new parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    ++m_scene->m_structure;
    NoteChanged();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
        // World scale 2 under a parent of scale 4 gives local scale 0.5. Without keepWorld the
        // local values stay, so the object moves with its new parent.
        localScale = {worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)};
    }
    RefreshActive(parent ? parent->m_activeInHierarchy : true);
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        // Without a slash, substr takes the whole rest of the path, making this the last step. An
        // empty path returns null rather than this object.
        std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at->m_children)
            if (c->name == head && !c->m_destroyRequested) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDescendant(std::string_view childName) const
{
    for (auto* c : m_children) {
        if (c->m_destroyRequested) continue;
        if (c->name == childName) return c;
        // Depth first: a match deep under an earlier child wins over a later direct child.
        if (auto* d = c->FindDescendant(childName)) return d;
    }
    return nullptr;
}

GameObject* GameObject::Root()
{
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    NoteChanged();
    RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive)
{
    // Flags of the whole subtree change first, so a hook that runs on activation sees its
    // children already active.
    std::vector<GameObject*> changed;
    std::vector<std::pair<GameObject*, bool>> stack{{this, parentActive}};
    while (!stack.empty()) {
        auto [o, up] = stack.back();
        stack.pop_back();
        bool now = up && o->m_activeSelf;
        // An unchanged flag ends the descent, because the children's flags depend on it and
        // already agree.
        if (now == o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = now;
        changed.push_back(o);
        // Pushed in reverse so the first child is popped first, giving hooks parent-before-child,
        // sibling order.
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back({*it, now});
    }
    Engine& engine = m_scene->GetEngine();
    for (GameObject* o : changed) {
        // The flag is read again here, since an earlier hook may have switched this object
        // meanwhile.
        if (o->m_activeInHierarchy) engine.OnActivated(*o);
        else engine.OnDeactivated(*o);
    }
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const
{
    for (auto& c : m_components)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c)
{
    Component* raw = c.get();
    // The owner is set before the engine is notified, so the component can already reach its
    // object.
    raw->m_object = this;
    m_components.push_back(std::move(c));
    m_scene->m_components.push_back(raw);
    ++m_scene->m_structure;
    for (auto& list : m_scene->m_stepLists) list.push_back(raw);
    m_scene->GetEngine().OnComponentAdded(*raw);
}

} // namespace sg
