/*
 * Keeps a component's enabled and live state, calls its enable and disable hooks, and passes
 * nearly everything else on to the engine. The engine is reached through the object and its scene,
 * so these calls work only once the component is attached, not in a constructor. The engine in
 * turn sets the awoken and started flags that the state here depends on.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/save_store.h"

namespace sg {

Component::Component() : m_life(std::make_shared<const bool>(true)) {}

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const { return m_enabled && m_object && m_object->ActiveInHierarchy(); }

// A component not attached to an object counts as destroyed.
bool Component::IsDestroyed() const { return !m_object || m_object->IsDestroyed(); }

void Component::RefreshLive()
{
    // A stored copy of several conditions: whoever changes one of them must call this again, or
    // the per-frame walk acts on the old answer.
    m_live = m_started && m_enabled && m_object && m_object->ActiveInHierarchy() && !m_object->IsDestroyed();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Refreshed before the hooks run, so a component disabled in the middle of a walk is already
    // passed over.
    RefreshLive();
    if (m_object) m_object->NoteChanged();
    // Before Awake no hook is due: AwakeComponent calls OnEnable itself if the component is still
    // enabled then. An awoken component has an object, so it can be dereferenced here.
    if (!m_awoken || !m_object->ActiveInHierarchy()) return;
    if (enabled) {
        OnEnable();
        GetEngine().QueueStart(*this);
    } else {
        OnDisable();
    }
}

const Describer& Component::Described()
{
    // Describe is virtual, so it cannot be reached from the constructor. The result must stay in
    // place, since pending delayed operations point into it.
    if (!m_description) {
        m_description = std::make_unique<Describer>();
        Describe(*m_description);
    }
    return *m_description;
}

Engine& Component::GetEngine() const { return m_object->GetScene().GetEngine(); }
SaveStore& Component::Store() const { return GetEngine().Store(); }
const Clock& Component::Time() const { return GetEngine().clock; }
SceneManager& Component::Scenes() const { return GetEngine().Scenes(); }
Services& Component::Kits() const { return GetEngine().services; }
Input& Component::GetInput() const { return GetEngine().input; }

// A rate of 0 means the operation runs once.
void Component::Invoke(std::string_view op, float delay) { GetEngine().Invoke(*this, op, delay, 0); }
void Component::InvokeRepeating(std::string_view op, float delay, float rate)
{
    GetEngine().Invoke(*this, op, delay, rate);
}
void Component::CancelInvoke(std::string_view op) { GetEngine().CancelInvoke(*this, op, false); }
void Component::CancelInvoke() { GetEngine().CancelInvoke(*this, {}, true); }
bool Component::IsInvoking(std::string_view op) const { return GetEngine().IsInvoking(*this, op); }

RoutineId Component::StartRoutine(Routine routine, std::string name)
{
    return GetEngine().StartRoutine(*this, std::move(routine), std::move(name));
}
void Component::StopRoutine(RoutineId id) { GetEngine().StopRoutine(*this, id); }
void Component::StopRoutine(std::string_view name) { GetEngine().StopRoutine(*this, name); }
bool Component::HasRoutine(std::string_view name) const { return GetEngine().HasRoutine(*this, name); }
void Component::StopAllRoutines() { GetEngine().StopAllRoutines(*this); }

GameObject* Component::Spawn(std::string_view name, GameObject* parent) const
{
    return GetEngine().Spawn(name, parent);
}
GameObject* Component::Spawn(std::string_view name, const Vec3& position, const Quat& rotation, GameObject* parent) const
{
    return GetEngine().Spawn(name, parent, &position, &rotation);
}
void Component::Destroy(GameObject* object) const { GetEngine().Destroy(object); }
GameObject* Component::Find(std::string_view name) const { return GetEngine().Find(name); }
GameObject* Component::FindWithTag(std::string_view tag) const { return GetEngine().FindWithTag(tag); }
std::vector<GameObject*> Component::FindAllWithTag(std::string_view tag) const { return GetEngine().FindAllWithTag(tag); }

} // namespace sg
