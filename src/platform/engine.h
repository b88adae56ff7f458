#pragma once
// The engine: the frame loop, the scene manager, the scheduler of delayed operations and
// routines, and the physics world. Everything runs on the main thread.
//
// One frame: pending Starts; physics steps at the fixed rate (FixedUpdate, then the world's steppers,
// then trigger and collision callbacks); Update; due delayed operations; ready routines; LateUpdate;
// scene loads; destruction of removed objects; commit of the save store.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/kits/pending.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace sg {

class Camera;

class Engine;

using SceneBuilder = std::function<void(Scene&)>;

/// An asynchronous scene load: progress 0..0.9 while loading, then done.
class AsyncLoad : public Pending {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const override { return m_done; }
    /// The build index does not exist; the load never happens.
    bool Failed() const { return m_failed; }
    int BuildIndex() const { return m_index; }

private:
    friend class Engine;
    friend class SceneManager;
    int m_index = -1;
    float m_progress = 0;
    float m_elapsed = 0;
    bool m_done = false;
    bool m_failed = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : m_engine(engine) {}
    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool Has(int buildIndex) const;
    /// Replaces the active scene at the end of this frame.
    void LoadScene(int buildIndex);
    /// Starts loading; the new scene replaces the active one once the load reports done.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    /// -1 while no scene is loaded.
    int ActiveBuildIndex() const;
    /// Simulated load time of an asynchronous load, in real seconds.
    float asyncLoadSeconds = 0.3f;

private:
    friend class Engine;
    struct Entry {
        int index;
        std::string name;
        SceneBuilder builder;
    };
    const Entry* Find(int index) const;
    Engine& m_engine;
    std::vector<Entry> m_entries;
    std::vector<std::shared_ptr<AsyncLoad>> m_async;
    int m_pendingSync = -1;
};

class Engine {
public:
    explicit Engine(Services services = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock clock;
    Input input;
    Resources resources;
    PhysicsWorld physics;
    Services services;
    RenderQuality renderQuality;
    /// The canvas the widgets are laid out on: the reference canvas grown to the screen's shape.
    Screen screen;
    SceneManager& Scenes() { return m_scenes; }
    /// The save store; an in-memory one when none was given.
    SaveStore& Store() { return *services.store; }

    /// Global sound volume 0..1.
    float GlobalVolume() const { return m_globalVolume; }
    void SetGlobalVolume(float v);

    // ---- the frame loop ----
    /// Advances one frame of `dt` real seconds.
    void Frame(float dt);
    /// Loads a scene at once (start of a run, tests); the old one is unloaded first.
    void LoadSceneNow(int buildIndex);
    /// The game goes to the background or loses focus: lets every component store what it keeps
    /// back (OnApplicationPause), commits the store (the player may never come back) and mutes the
    /// sound.
    void Pause();
    /// Back in front: the sound plays again.
    void Resume();
    bool InBackground() const { return m_background; }
    /// How often the game has gone to the background so far.
    int BackgroundCount() const { return m_backgroundCount; }
    /// Commits the store and asks the program to end.
    void Quit();
    bool QuitRequested() const { return m_quit; }

    // ---- objects ----
    Scene* ActiveScene() const { return m_active.get(); }
    /// Scenes loaded so far: tells a new scene from the last one even where it took its place.
    int ScenesLoaded() const { return m_scenesLoaded; }
    /// Objects kept alive across scene loads.
    Scene& Persistent() { return *m_persistent; }
    const Scene& Persistent() const { return *m_persistent; }
    GameObject* Spawn(std::string_view prefab, GameObject* parent, const Vec3* position = nullptr,
                      const Quat* rotation = nullptr);
    void Destroy(GameObject* object);
    /// Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// A new reader of the objects scenes note changed (`Scene::TakeChanged`); each reader must
    /// take its lists regularly. The physics world is the first.
    int TrackChanges();
    bool TracksChanges() const { return m_changeReaders > 0; }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    Component* FindComponentByTypeName(std::string_view typeName, bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        if (m_active)
            if (T* t = m_active->FindObjectOfType<T>(includeInactive)) return t;
        return m_persistent->FindObjectOfType<T>(includeInactive);
    }

    // ---- scheduler (used through Component) ----
    void Invoke(Component& owner, std::string_view op, float delay, float repeatRate);
    void CancelInvoke(Component& owner, std::string_view op, bool all);
    bool IsInvoking(const Component& owner, std::string_view op) const;
    RoutineId StartRoutine(Component& owner, Routine routine, std::string name);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutine(Component& owner, std::string_view name);
    /// Whether a routine of that name is running (not stopped) for `owner`.
    bool HasRoutine(const Component& owner, std::string_view name) const;
    void StopAllRoutines(Component& owner);
    int LiveRoutineCount() const;

    /// Called every physics step after FixedUpdate (vehicle and traffic backends).
    int AddPhysicsStepper(std::function<void(float step)> stepper);
    void RemovePhysicsStepper(int id);
    /// Called at the start of every frame with its real time step, before any component runs
    /// (backends deliver finished requests and advance clocks here, on the main thread).
    int AddFrameHook(std::function<void(float dt)> hook);
    void RemoveFrameHook(int id);

    /// Every camera component alive, in the order they were added (the main camera is looked up
    /// every frame: a scene's whole component list is too long to search for it).
    const std::vector<Camera*>& Cameras() const { return m_cameras; }

    // ---- lifecycle plumbing (GameObject and Component use these) ----
    void OnComponentAdded(Component& c);
    void OnActivated(GameObject& o);
    void OnDeactivated(GameObject& o);
    void QueueStart(Component& c);

private:
    struct InvokeEntry {
        Component* owner;
        std::string op;
        const OpInfo* info;
        double at;
        float repeat;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Component* owner;
        RoutineId id;
        std::string name;
        Routine routine;
        std::int64_t suspendedFrame;
        bool stopped = false;
    };

    void BuildScene(int buildIndex);
    void UnloadActive();
    void BeginBuild() { ++m_building; }
    void EndBuild();
    void AwakeComponent(Component& c);
    void RunStarts();
    void ForEachLive(const std::function<void(Component&)>& fn);
    /// Calls fn on every live component of both scenes that may act in `step` (0 fixed, 1 frame, 2 late).
    template <class F> void ForEachComponent(int step, F&& fn);
    void RunInvokes();
    void RunRoutines();
    void AfterResume(RoutineEntry& r);
    void ProgressLoads();
    void DestroyPending();
    void DestroyNow(GameObject& o);
    void ForgetComponent(Component& c);

    SceneManager m_scenes{*this};
    std::unique_ptr<SaveStore> m_ownedStore;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<InvokeEntry> m_invokes;
    std::vector<std::size_t> m_dueInvokes;
    bool m_runningInvokes = false;
    std::vector<RoutineEntry> m_routines;
    std::vector<std::pair<int, std::function<void(float)>>> m_steppers;
    std::vector<std::pair<int, std::function<void(float)>>> m_frameHooks;
    std::vector<Camera*> m_cameras;
    std::vector<Component*> m_toAwake;
    std::vector<Component*> m_toStart;
    std::vector<GameObject*> m_toDestroy;
    double m_fixedAccumulator = 0;
    int m_building = 0;
    int m_nextRoutineId = 1;
    int m_nextStepperId = 1;
    float m_globalVolume = 1;
    bool m_quit = false;
    bool m_background = false;
    int m_backgroundCount = 0;
    int m_scenesLoaded = 0;
    bool m_inFrame = false;
    int m_changeReaders = 0;
};

template <class T> T* Component::FindObjectOfType() const { return GetEngine().FindObjectOfType<T>(); }

} // namespace sg
