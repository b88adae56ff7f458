#pragma once
// Components: the game's behaviour, attached to scene objects and called by the engine.
//
// Contract of the hooks, in the order the engine calls them:
//   Awake()       once, when the component exists and its object is active in the hierarchy. When a
//                 scene loads or a prefab spawns, every component of it exists before any Awake runs,
//                 and every Awake of a scene runs before any Start.
//   Start()       once, at the start of the first frame in which the component is active and enabled,
//                 before its first FixedUpdate or Update.
//   FixedUpdate() every physics step (Clock::deltaTime is the fixed step meanwhile), before the
//                 physics world steps; trigger and collision callbacks follow each step.
//   Update()      every frame; then delayed operations and routines run; then LateUpdate().
//   OnDestroy()   when the object is destroyed at the end of a frame, or its scene is unloaded.
//   OnApplicationPause()  when the game goes to the background, just before the store is saved:
//                 the last chance to store what a component keeps back (the game may never return).
// Spawning is immediate; destroying is deferred to the end of the frame. Delayed operations and
// routines belong to their component and die with it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/describe.h"
#include "platform/object_ref.h"
#include "platform/routine.h"

namespace sg {

class Engine;
class GameObject;
class Collider;
class SaveStore;
class SceneManager;
struct Collision;
struct Input;
struct Services;

using RoutineId = int;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The class name the game uses for this component (set by SG_COMPONENT).
    virtual std::string_view TypeName() const = 0;

    virtual void Awake() {}
    virtual void Start() {}
    // A class that does not override a step is left out of that step's walk once the engine has
    // seen it do nothing (a city holds tens of thousands of components that never step).
    virtual void FixedUpdate() { m_idleSteps |= kIdleFixedUpdate; }
    virtual void Update() { m_idleSteps |= kIdleUpdate; }
    virtual void LateUpdate() { m_idleSteps |= kIdleLateUpdate; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnDestroy() {}
    /// The scene is about to go (another scene loads, or the game quits) and all of it is still
    /// alive: last words that need the rest of the scene, such as paying what was earned, go here.
    virtual void OnSceneUnload() {}
    virtual void OnApplicationPause() {}
    /// Lists the public operations and fields under the game's names.
    virtual void Describe(Describer& /*d*/) {}

    GameObject& gameObject() const { return *m_object; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const;
    const LifeToken& Life() const { return m_life; }

    /// The description, built on first use and kept.
    const Describer& Described();

    template <class T> T* GetComponent() const;

    // ---- the engine as the game sees it ----
    Engine& GetEngine() const;
    SaveStore& Store() const;
    const Clock& Time() const;
    SceneManager& Scenes() const;
    Services& Kits() const;
    Input& GetInput() const;

    /// Runs the described operation `op` (no arguments) once after `delay` seconds of game time.
    void Invoke(std::string_view op, float delay);
    /// Runs `op` after `delay`, then every `rate` seconds.
    void InvokeRepeating(std::string_view op, float delay, float rate);
    /// Cancels every pending run of `op`; with no name, every pending run of this component.
    void CancelInvoke(std::string_view op);
    void CancelInvoke();
    bool IsInvoking(std::string_view op) const;

    /// Starts a routine; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(RoutineId id);
    void StopRoutine(std::string_view name);
    /// Whether a routine of that name is running.
    bool HasRoutine(std::string_view name) const;
    void StopAllRoutines();

    /// Spawns the prefab resource `name` under `parent` (root when null) as "name(Clone)".
    GameObject* Spawn(std::string_view name, GameObject* parent = nullptr) const;
    GameObject* Spawn(std::string_view name, const Vec3& position, const Quat& rotation, GameObject* parent = nullptr) const;
    /// Removes the object and its children at the end of this frame.
    void Destroy(GameObject* object) const;
    /// Finds an active object by name, or by tag, in the loaded scenes.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;

    GameObject* m_object = nullptr;
    std::unique_ptr<Describer> m_description;
    LifeToken m_life;
    /// Started, enabled, object active and not being destroyed: the per-frame walk reads only this.
    void RefreshLive();
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;
    static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t m_idleSteps = 0; ///< steps its class leaves as they are
};

} // namespace sg

/// Names a component class; place it first in the class body.
#define SG_COMPONENT(Name)                                          \
public:                                                             \
    static constexpr std::string_view kTypeName = #Name;            \
    std::string_view TypeName() const override { return kTypeName; }
