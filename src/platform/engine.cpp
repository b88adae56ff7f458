/*
 * Runs the game frame by frame and decides when scenes, objects and components are created, woken,
 * started and freed. Frame fixes the order: clock, hooks, starts, fixed steps, updates, delayed
 * operations, routines, late updates, and only then scene changes and destruction. Hooks may
 * spawn, destroy, cancel or request scenes at almost any point, so such requests are mostly marked
 * or queued and carried out later. Many lists hold raw pointers to components, and these must be
 * purged before the owning scene lets go of the objects.
 */
#include "platform/engine.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/log.h"
#include "platform/media.h"
#include "platform/save_store.h"

namespace sg {
namespace {
// Slack for rounding in summed times, so that a step or delay due on this frame does not slip to
// the next.
constexpr double kTimeEpsilon = 1e-7;
// With the default step of 1/60 s, one frame catches up at most about 0.13 s of game time.
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

// ---------------------------------------------------------------- scene manager

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder)
{
    SG_CHECK(!Find(buildIndex), "scene build index registered twice");
    m_entries.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::Find(int index) const
{
    for (auto& e : m_entries)
        if (e.index == index) return &e;
    return nullptr;
}

bool SceneManager::Has(int buildIndex) const { return Find(buildIndex) != nullptr; }

void SceneManager::LoadScene(int buildIndex)
{
    if (!Has(buildIndex)) {
        LogError("scene", "no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only notes the request; ProgressLoads changes the scene at the end of the frame, so the
    // calling component stays alive until then. A later request in the same frame replaces this
    // one.
    m_pendingSync = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex)
{
    auto op = std::make_shared<AsyncLoad>();
    op->m_index = buildIndex;
    if (!Has(buildIndex)) {
        LogError("scene", "no scene with build index " + std::to_string(buildIndex));
        // Marked done as well as failed, so that anything waiting for the load does not wait
        // forever.
        op->m_failed = true;
        op->m_done = true;
        return op;
    }
    // A second request for a scene already on its way shares the first one's progress.
    for (auto& pending : m_async)
        if (pending->m_index == buildIndex) return pending;
    m_async.push_back(op);
    return op;
}

int SceneManager::ActiveBuildIndex() const
{
    Scene* s = m_engine.ActiveScene();
    return s ? s->BuildIndex() : -1;
}

// ---------------------------------------------------------------- engine

Engine::Engine(Services s) : services(s)
{
    // From here on services.store is not null, and the rest of the engine uses it without a check.
    if (!services.store) {
        m_ownedStore = std::make_unique<SaveStore>();
        services.store = m_ownedStore.get();
    }
    // Holds the objects that outlive scene changes; its build index of -1 belongs to no registered
    // scene.
    m_persistent = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
    physics.Attach(*this);
}

Engine::~Engine()
{
    // The active scene goes first, while the persistent objects it may use are still there. The
    // commit comes last so that whatever OnDestroy writes is saved too.
    UnloadActive();
    for (auto& o : m_persistent->m_objects)
        for (auto& c : o->m_components)
            if (c->m_awoken) c->OnDestroy();
    m_routines.clear();
    m_invokes.clear();
    services.store->Commit();
}

void Engine::SetGlobalVolume(float v)
{
    m_globalVolume = Clamp01(v);
    if (services.audio) services.audio->SetGlobalVolume(m_globalVolume);
}

template <class F> void Engine::ForEachComponent(int step, F&& fn)
{
    // Steps 0, 1 and 2 give bits 1, 2 and 4, matching the kIdle flags in Component. The base
    // versions of the hooks set these bits, so an override that calls its base version is taken
    // for idle and dropped from later walks.
    const std::uint8_t idle = std::uint8_t(1u << step);
    for (Scene* scene : {m_active.get(), m_persistent.get()}) {
        if (!scene) continue;
        // The lists are rebuilt only at the start of a walk, so marking them dirty during one does
        // not disturb it.
        if (scene->m_stepsDirty) {
            scene->m_stepsDirty = false;
            for (int k = 0; k < 3; ++k) {
                auto& steppers = scene->m_stepLists[k];
                steppers.clear();
                for (Component* c : scene->m_components)
                    if (!(c->m_idleSteps & (1u << k))) steppers.push_back(c);
            }
        }
        auto& list = scene->m_stepLists[step];
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            // Destroy frees nothing at once, so the pointer is still good for a component
            // destroyed earlier in this walk; the flag is what keeps it from being called.
            if (!c->m_live) continue;
            fn(*c);
            // It did nothing: the next walk leaves it out.
            if (c->m_idleSteps & idle) scene->m_stepsDirty = true;
        }
    }
}

void Engine::Frame(float dt)
{
    m_inFrame = true;
    clock.unscaledDeltaTime = dt;
    // At time scale 0 game time stands still: no new fixed step comes due and waits in seconds do
    // not advance, yet Update and LateUpdate still run with a delta of 0.
    clock.deltaTime = dt * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += dt;

    // By index with the size read anew, since a hook may add another hook.
    for (std::size_t i = 0; i < m_frameHooks.size(); ++i) m_frameHooks[i].second(dt);
    RunStarts();

    m_fixedAccumulator += clock.deltaTime;
    const float frameDelta = clock.deltaTime;
    int steps = 0;
    // The remainder carries over: with a step of 1/60 s, a frame of 0.04 s runs two steps and
    // leaves about 0.0067 s for the next frame.
    while (m_fixedAccumulator + kTimeEpsilon >= clock.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        m_fixedAccumulator -= clock.fixedDeltaTime;
        ++steps;
        // Components read the fixed step as deltaTime while a step runs; the frame's own value is
        // put back before Update.
        clock.deltaTime = clock.fixedDeltaTime;
        ForEachComponent(0, [](Component& c) { c.FixedUpdate(); });
        for (std::size_t i = 0; i < m_steppers.size(); ++i) m_steppers[i].second(clock.fixedDeltaTime);
        // Comes after the steppers, so that contacts are reported from where this step left
        // things.
        physics.Dispatch();
        clock.deltaTime = frameDelta;
    }
    // After a long stall the rest of the debt is dropped; otherwise slow frames would ask for ever
    // more steps and become slower still.
    if (steps == kMaxFixedStepsPerFrame) m_fixedAccumulator = 0;

    ForEachComponent(1, [](Component& c) { c.Update(); });
    RunInvokes();
    RunRoutines();
    ForEachComponent(2, [](Component& c) { c.LateUpdate(); });

    // Scenes change only after all hooks of the frame, because unloading frees components.
    // UnloadActive also takes its objects off the destroy list, so DestroyPending finds no freed
    // pointers there.
    ProgressLoads();
    DestroyPending();
    services.store->CommitFrame(clock.unscaledTime);
    input.EndFrame();
    ++clock.frameCount;
    m_inFrame = false;
}

void Engine::Pause()
{
    for (Scene* scene : {m_active.get(), m_persistent.get()}) {
        if (!scene) continue;
        const std::vector<Component*>& all = scene->m_components;
        // By index, since a hook may create components and grow the vector.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->m_awoken) all[i]->OnApplicationPause();
    }
    // After the hooks, so that what they have just stored is saved.
    services.store->Commit();
    if (services.audio) services.audio->SetMuted(true);
    // A second Pause without a Resume between them counts as the same stay in the background.
    if (!m_background) ++m_backgroundCount;
    m_background = true;
}

void Engine::Resume()
{
    if (services.audio) services.audio->SetMuted(false);
    m_background = false;
}

void Engine::Quit()
{
    // Saves and raises a flag; the scenes are not unloaded here, but when the engine is destroyed.
    services.store->Commit();
    m_quit = true;
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAdded(Component& c)
{
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        ++c.m_object->m_colliderCount;
        physics.Register(col);
    }
    if (dynamic_cast<Rigidbody*>(&c)) {
        // Colliders under it move from now on.
        c.m_object->m_hasBody = true;
        c.m_object->NoteChanged();
    }
    if (auto* camera = dynamic_cast<Camera*>(&c)) m_cameras.push_back(camera);
    // While a scene or prefab is being built Awake is held back, so that it can find components
    // created after its own.
    if (m_building > 0) {
        m_toAwake.push_back(&c);
        return;
    }
    // On an inactive object Awake waits until OnActivated.
    if (c.m_object->ActiveInHierarchy()) AwakeComponent(c);
}

void Engine::AwakeComponent(Component& c)
{
    if (c.m_awoken) return;
    // Set before the call, so that an Awake which switches its own object off and on is not run a
    // second time.
    c.m_awoken = true;
    c.Awake();
    // Awake may have disabled or destroyed its own component. One that was disabled gets its
    // OnEnable and its place in the start queue from SetEnabled later.
    if (c.m_enabled && !c.IsDestroyed()) {
        c.OnEnable();
        m_toStart.push_back(&c);
    }
}

void Engine::EndBuild()
{
    // Builds nest: a scene builder that spawns a prefab takes the count from 1 to 2 and back to 1,
    // and nothing wakes until the scene's own build brings it to 0.
    if (--m_building > 0) return;
    // Every component of the scene or prefab exists now; wake them in creation order.
    std::vector<Component*> batch;
    // Swapped out because an Awake may spawn, and the nested build then fills and empties
    // m_toAwake itself.
    batch.swap(m_toAwake);
    for (Component* c : batch)
        if (c->m_object->ActiveInHierarchy() && !c->IsDestroyed()) AwakeComponent(*c);
}

void Engine::OnActivated(GameObject& o)
{
    // All flags are refreshed before the first hook, so a hook that looks at a sibling does not
    // meet a stale one.
    for (auto& c : o.m_components) c->RefreshLive();
    for (auto& c : o.m_components) {
        if (!c->m_awoken) {
            // During a build the component only joins the queue, and only if OnComponentAdded has
            // not put it there already.
            if (m_building == 0) AwakeComponent(*c);
            else if (std::find(m_toAwake.begin(), m_toAwake.end(), c.get()) == m_toAwake.end())
                m_toAwake.push_back(c.get());
        } else if (c->m_enabled) {
            c->OnEnable();
            // RunStarts drops entries that are inactive when their turn comes, so a component that
            // has not started must be queued again here.
            QueueStart(*c);
        }
    }
}

void Engine::QueueStart(Component& c)
{
    // The same component may be queued twice; RunStarts skips it once it has started.
    if (!c.m_started) m_toStart.push_back(&c);
}

void Engine::OnDeactivated(GameObject& o)
{
    for (auto& c : o.m_components) c->RefreshLive();
    for (auto& c : o.m_components) {
        // A component that was already disabled had its OnDisable from SetEnabled.
        if (c->m_awoken && c->m_enabled) c->OnDisable();
        // Deactivating the object ends its routines for good, whereas its delayed operations stay
        // pending. Disabling only the component stops neither.
        StopAllRoutines(*c);
    }
}

void Engine::RunStarts()
{
    // A Start may spawn objects whose own Start must also run before the first update.
    for (int round = 0; round < 16 && !m_toStart.empty(); ++round) {
        std::vector<Component*> batch;
        // Taken out whole, so new entries form the next round. A chain longer than 16 rounds goes
        // on in the next frame instead of holding this one forever.
        batch.swap(m_toStart);
        for (Component* c : batch) {
            // Entries not ready are dropped, not kept: OnActivated or SetEnabled queues them
            // again.
            if (c->m_started || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
            // Set before RefreshLive, which needs it to make the component live, and before Start,
            // so that a duplicate entry is passed over.
            c->m_started = true;
            c->RefreshLive();
            c->Start();
        }
    }
}

// ---------------------------------------------------------------- scenes

void Engine::LoadSceneNow(int buildIndex)
{
    // Checked before unloading, so an unknown index leaves the current scene standing. Unlike
    // SceneManager::LoadScene this frees the active scene at once, so it must not be called from
    // one of that scene's components.
    const SceneManager::Entry* entry = m_scenes.Find(buildIndex);
    if (!entry) {
        LogError("scene", "no scene with build index " + std::to_string(buildIndex));
        return;
    }
    UnloadActive();
    BuildScene(buildIndex);
}

void Engine::BuildScene(int buildIndex)
{
    // Not checked for null: LoadSceneNow, LoadScene and LoadSceneAsync have already refused
    // unknown indices.
    const SceneManager::Entry* entry = m_scenes.Find(buildIndex);
    // Made active before the builder runs, so that a prefab spawned by the builder without a
    // parent lands in this scene.
    m_active = std::make_unique<Scene>(*this, entry->index, entry->name);
    ++m_scenesLoaded;
    BeginBuild();
    entry->builder(*m_active);
    EndBuild();
}

void Engine::UnloadActive()
{
    // Three passes follow, and their order matters: last words while everything is alive, then
    // marking the whole scene as going, then OnDestroy for each awoken component.
    if (!m_active) return;
    // By index and only what was there: a last word may create objects.
    auto& objects = m_active->m_objects;
    for (std::size_t i = 0, n = objects.size(); i < n; ++i) {
        GameObject& o = *objects[i];
        if (o.m_destroyRequested) continue;
        for (std::size_t k = 0, m = o.m_components.size(); k < m; ++k) {
            Component& c = *o.m_components[k];
            if (c.m_awoken && !c.IsDestroyed()) c.OnSceneUnload();
        }
    }
    for (auto& o : m_active->m_objects) {
        // Everything is marked before the first OnDestroy, so no component can still pass for live
        // while its neighbours are torn down.
        o->m_destroyRequested = true;
        for (auto& c : o->m_components) c->RefreshLive();
    }
    for (auto& o : m_active->m_objects)
        for (auto& c : o->m_components) {
            if (c->m_awoken) c->OnDestroy();
            ForgetComponent(*c);
        }
    // Reads the object's scene, so the queues must be purged before the scene is reset and its
    // objects are freed.
    auto inActive = [this](Component* c) { return &c->m_object->GetScene() == m_active.get(); };
    m_toStart.erase(std::remove_if(m_toStart.begin(), m_toStart.end(), inActive), m_toStart.end());
    m_toAwake.erase(std::remove_if(m_toAwake.begin(), m_toAwake.end(), inActive), m_toAwake.end());
    m_toDestroy.erase(std::remove_if(m_toDestroy.begin(), m_toDestroy.end(),
                                     [this](GameObject* o) { return &o->GetScene() == m_active.get(); }),
                      m_toDestroy.end());
    std::erase_if(m_routines, [](const RoutineEntry& r) { return r.stopped; });
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
    m_active.reset();
    // What the old scene wrote while it went, coalesced values included, is saved before the next.
    services.store->Commit();
}

void Engine::ProgressLoads()
{
    if (m_scenes.m_pendingSync >= 0) {
        // Cleared before the build, so that a LoadScene called from an Awake of the new scene is
        // kept as a fresh request for the next frame.
        int index = std::exchange(m_scenes.m_pendingSync, -1);
        UnloadActive();
        BuildScene(index);
        // A direct load goes first; asynchronous loads make no progress in this frame.
        return;
    }
    auto& loads = m_scenes.m_async;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        AsyncLoad& op = *loads[i];
        op.m_elapsed += clock.unscaledDeltaTime;
        float total = m_scenes.asyncLoadSeconds;
        // Progress stops at 0.9 until the scene is built: 1 s into a load of 2 s reads 0.45. A
        // total of 0 loads on the first frame.
        op.m_progress = total <= 0 ? 0.9f : 0.9f * std::min(1.0f, op.m_elapsed / total);
        if (op.m_elapsed + kTimeEpsilon < total) continue;
        // Shares ownership before the erase, which might otherwise free the operation still to be
        // marked done.
        auto done = loads[i];
        loads.erase(loads.begin() + long(i));
        UnloadActive();
        BuildScene(done->m_index);
        done->m_progress = 1;
        // Set only after the build, so whoever waits on the load finds the new scene in place.
        done->m_done = true;
        return; // one scene change per frame
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::Spawn(std::string_view prefab, GameObject* parent, const Vec3* position, const Quat* rotation)
{
    // A refused name and an unknown prefab both end in a log line and null, so callers must be
    // ready for null.
    if (!Resources::IsSafeName(prefab)) {
        LogError("resources", "refused resource name \"" + std::string(prefab) + "\"");
        return nullptr;
    }
    const PrefabBuilder* builder = resources.FindPrefab(prefab);
    if (!builder) {
        LogError("resources", "no prefab named \"" + std::string(prefab) + "\"");
        return nullptr;
    }
    // Without a parent the object goes into the active scene, or into the persistent one when no
    // scene is loaded.
    Scene& scene = parent ? parent->GetScene() : (m_active ? *m_active : *m_persistent);
    const std::string name = std::string(prefab) + "(Clone)";
    BeginBuild();
    GameObject* root = scene.CreateObject(name, parent);
    // Placed before the builder runs, so that both the builder and every Awake see the final
    // position.
    if (position) root->SetPosition(*position);
    if (rotation) root->SetRotation(*rotation);
    (*builder)(*root);
    // The builder may have renamed the root; the clone's name is put back before any Awake can
    // look for it.
    root->name = name;
    EndBuild();
    return root;
}

void Engine::Destroy(GameObject* object)
{
    // Null and repeated requests do nothing.
    if (!object || object->m_destroyRequested) return;
    object->NoteChanged();
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked now and leaves the walks in this same frame. Only the top
        // object is queued, as DestroyPending goes down the tree again.
        o->m_destroyRequested = true;
        for (auto& c : o->m_components) c->RefreshLive();
        for (auto* c : o->m_children) stack.push_back(c);
    }
    m_toDestroy.push_back(object);
}

void Engine::DestroyPending()
{
    // An OnDestroy may destroy further objects, so this repeats until no request is left.
    while (!m_toDestroy.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(m_toDestroy);
        std::unordered_set<GameObject*> doomed;
        std::vector<GameObject*> order;
        for (GameObject* root : roots) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                // A child and its parent may both have been requested; the set makes sure each
                // object is gathered once.
                if (!doomed.insert(o).second) continue;
                order.push_back(o);
                for (auto* c : o->m_children) stack.push_back(c);
            }
        }
        // Every OnDestroy of the batch runs before any of its objects is freed, so they can still
        // reach one another.
        for (GameObject* o : order)
            for (auto& c : o->m_components) {
                if (c->m_awoken) c->OnDestroy();
                ForgetComponent(*c);
            }
        // A surviving parent must lose its pointer to the root; a doomed parent goes as a whole
        // and needs no tidying.
        for (GameObject* root : roots)
            if (GameObject* p = root->m_parent; p && !doomed.count(p)) {
                auto& siblings = p->m_children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
            }
        auto isDoomedComponent = [&](Component* c) { return doomed.count(c->m_object) != 0; };
        // The test reads c->m_object, so all component lists are purged before m_objects frees the
        // owners.
        m_toStart.erase(std::remove_if(m_toStart.begin(), m_toStart.end(), isDoomedComponent), m_toStart.end());
        for (Scene* scene : {m_active.get(), m_persistent.get()}) {
            if (!scene) continue;
            std::erase_if(scene->m_components, isDoomedComponent);
            // Emptied rather than erased, so that the other entries keep their places.
            for (GameObject*& o : scene->m_changed)
                if (o && doomed.count(o)) o = nullptr;
            // The step lists still hold the freed components; this forces a rebuild before the
            // next walk touches them.
            scene->m_stepsDirty = true;
            ++scene->m_structure;
            std::erase_if(scene->m_objects, [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) != 0; });
        }
    }
    std::erase_if(m_routines, [](const RoutineEntry& r) { return r.stopped; });
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Engine::ForgetComponent(Component& c)
{
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        --c.m_object->m_colliderCount;
        physics.Unregister(col);
    }
    if (auto* camera = dynamic_cast<Camera*>(&c)) std::erase(m_cameras, camera);
    // Operations and routines are only marked here. RunInvokes and RunRoutines go by index and may
    // be further up the call stack, so erasing is left to the end of a pass.
    for (auto& e : m_invokes)
        if (e.owner == &c) e.cancelled = true;
    for (auto& r : m_routines)
        if (r.owner == &c) r.stopped = true;
}

int Engine::TrackChanges()
{
    SG_CHECK(m_changeReaders < 8, "at most 8 readers of changes"); // a bit each on every object
    return m_changeReaders++;
}

void Engine::DontDestroyOnLoad(GameObject* object)
{
    if (!object) return;
    // A child would stay in the child list of a parent whose scene can be unloaded.
    SG_CHECK(!object->m_parent, "DontDestroyOnLoad needs a root object");
    Scene& from = object->GetScene();
    if (&from == m_persistent.get()) return;
    std::unordered_set<GameObject*> subtree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.insert(o);
        o->m_scene = m_persistent.get();
        for (auto* c : o->m_children) stack.push_back(c);
    }
    // Ownership moves but the objects keep their addresses, so raw pointers to them stay good. The
    // emptied slots left behind are erased next.
    for (auto& o : from.m_objects)
        if (subtree.count(o.get())) m_persistent->m_objects.push_back(std::move(o));
    std::erase_if(from.m_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (Component* c : from.m_components)
        if (subtree.count(c->m_object)) m_persistent->m_components.push_back(c);
    std::erase_if(from.m_components, [&](Component* c) { return subtree.count(c->m_object) != 0; });
    // Changes noted but perhaps not yet read move along with the object; the old slot is emptied
    // in place.
    for (GameObject*& o : from.m_changed)
        if (o && subtree.count(o)) {
            m_persistent->m_changed.push_back(o);
            o = nullptr;
        }
    from.m_stepsDirty = true;
    m_persistent->m_stepsDirty = true;
    ++from.m_structure;
    ++m_persistent->m_structure;
}

GameObject* Engine::Find(std::string_view name) const
{
    // The active scene is searched first, so its object wins over a persistent one of the same
    // name.
    if (m_active)
        if (auto* o = m_active->Find(name)) return o;
    return m_persistent->Find(name);
}

GameObject* Engine::FindWithTag(std::string_view tag) const
{
    if (m_active)
        if (auto* o = m_active->FindWithTag(tag)) return o;
    return m_persistent->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    if (m_active) m_active->FindAllWithTag(tag, out);
    m_persistent->FindAllWithTag(tag, out);
    return out;
}

Component* Engine::FindComponentByTypeName(std::string_view typeName, bool includeInactive) const
{
    if (m_active)
        if (auto* c = m_active->FindComponentByTypeName(typeName, includeInactive)) return c;
    return m_persistent->FindComponentByTypeName(typeName, includeInactive);
}

// ---------------------------------------------------------------- delayed operations

void Engine::Invoke(Component& owner, std::string_view op, float delay, float repeatRate)
{
    // The pointer is kept in the entry; it stays good because a component keeps its description
    // for as long as it lives.
    const OpInfo* info = owner.Described().FindOp(op);
    SG_CHECK(info, std::string("Invoke: ") + std::string(owner.TypeName()) + " has no operation " + std::string(op));
    // RunInvokes calls with an empty argument list, so an operation with parameters could not be
    // served.
    SG_CHECK(info->params.empty(), std::string("Invoke: ") + std::string(op) + " takes arguments");
    // A negative delay counts as 0. The due time is in game time, so a paused clock holds it back.
    m_invokes.push_back({&owner, std::string(op), info, clock.time + std::max(0.0f, delay), repeatRate});
}

void Engine::CancelInvoke(Component& owner, std::string_view op, bool all)
{
    for (auto& e : m_invokes)
        if (e.owner == &owner && (all || e.op == op)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, std::string_view op) const
{
    // An empty name asks whether anything of this owner is pending.
    for (auto& e : m_invokes)
        if (e.owner == &owner && !e.cancelled && (op.empty() || e.op == op)) return true;
    return false;
}

void Engine::RunInvokes()
{
    if (m_invokes.empty()) return;
    // Kept between frames, so a frame with operations due allocates nothing; a nested frame (an
    // operation that runs frames itself) takes its own list.
    std::vector<std::size_t> own;
    std::vector<std::size_t>& due = m_runningInvokes ? own : m_dueInvokes;
    due.clear();
    // The due entries are settled before any is run, so an operation that asks for itself again
    // with no delay waits for the next frame. Indices are kept because the vector may be
    // reallocated by a call.
    for (std::size_t i = 0; i < m_invokes.size(); ++i)
        if (!m_invokes[i].cancelled && m_invokes[i].at <= clock.time + kTimeEpsilon) due.push_back(i);
    // By time, then in the order they were asked for.
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return m_invokes[a].at < m_invokes[b].at || (m_invokes[a].at == m_invokes[b].at && a < b);
    });
    const bool outer = !m_runningInvokes;
    m_runningInvokes = true;
    static const std::vector<Arg> kNoArgs;
    for (std::size_t i : due) {
        InvokeEntry& e = m_invokes[i];
        // An operation earlier in this pass may have cancelled this one or destroyed its owner.
        if (e.cancelled || e.owner->IsDestroyed()) continue;
        const OpInfo* info = e.info;
        // Counted from the due time, not from now, so repeats do not drift. Due at 1.0 with a rate
        // of 0.1 and reached at 1.35, it runs once and is next due at 1.1, catching up by one run
        // a frame.
        if (e.repeat > 0) e.at += e.repeat;
        else e.cancelled = true;
        info->call(kNoArgs); // may append to m_invokes: `e` is not used after this
    }
    if (outer) m_runningInvokes = false;
    std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine, std::string name)
{
    // 0 means that nothing is left running: the routine was invalid or finished before its first
    // wait.
    if (!routine.Valid()) return 0;
    routine.Resume();
    if (routine.Done()) return 0;
    RoutineEntry entry{&owner, m_nextRoutineId++, std::move(name), std::move(routine), clock.frameCount};
    AfterResume(entry);
    // Listed only after its first stretch has run, so during that stretch HasRoutine does not find
    // it.
    m_routines.push_back(std::move(entry));
    return m_routines.back().id;
}

void Engine::AfterResume(RoutineEntry& r)
{
    if (r.routine.Done()) {
        r.stopped = true;
        return;
    }
    // Keeps RunRoutines from resuming it in the frame in which it was suspended: suspended in
    // frame 10, it can go on in frame 11 at the earliest.
    r.suspendedFrame = clock.frameCount;
    WaitState& w = r.routine.Wait();
    if (w.kind == WaitKind::Seconds) w.until = clock.time + std::max(0.0f, w.delay);
}

void Engine::StopRoutine(Component& owner, RoutineId id)
{
    // Only marked, since a routine may stop itself and must not be destroyed while it is running.
    for (auto& r : m_routines)
        if (r.owner == &owner && r.id == id) r.stopped = true;
}

void Engine::StopRoutine(Component& owner, std::string_view name)
{
    for (auto& r : m_routines)
        if (r.owner == &owner && r.name == name) r.stopped = true;
}

bool Engine::HasRoutine(const Component& owner, std::string_view name) const
{
    for (const auto& r : m_routines)
        if (r.owner == &owner && !r.stopped && r.name == name) return true;
    return false;
}

void Engine::StopAllRoutines(Component& owner)
{
    for (auto& r : m_routines)
        if (r.owner == &owner) r.stopped = true;
}

int Engine::LiveRoutineCount() const
{
    int n = 0;
    for (auto& r : m_routines) n += r.stopped ? 0 : 1;
    return n;
}

void Engine::RunRoutines()
{
    // Fixed up front: routines started during this pass are not visited until the next frame.
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& r = m_routines[i];
        if (r.stopped || r.suspendedFrame >= clock.frameCount) continue;
        const WaitState& w = r.routine.Wait();
        bool ready = false;
        switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: ready = true; break;
        case WaitKind::Seconds: ready = clock.time + kTimeEpsilon >= w.until; break;
        // A wait on nothing counts as over.
        case WaitKind::Pending: ready = !w.pending || w.pending->IsDone(); break;
        }
        if (!ready) continue;
        r.routine.Resume();
        AfterResume(m_routines[i]); // the vector may have grown during the resume
    }
    std::erase_if(m_routines, [](const RoutineEntry& e) { return e.stopped; });
}

// ---------------------------------------------------------------- physics steppers

int Engine::AddPhysicsStepper(std::function<void(float)> stepper)
{
    // Steppers and frame hooks draw their ids from one counter, but each remove call looks only in
    // its own list.
    m_steppers.emplace_back(m_nextStepperId, std::move(stepper));
    return m_nextStepperId++;
}

void Engine::RemovePhysicsStepper(int id)
{
    std::erase_if(m_steppers, [id](const auto& s) { return s.first == id; });
}

int Engine::AddFrameHook(std::function<void(float)> hook)
{
    m_frameHooks.emplace_back(m_nextStepperId, std::move(hook));
    return m_nextStepperId++;
}

void Engine::RemoveFrameHook(int id)
{
    std::erase_if(m_frameHooks, [id](const auto& s) { return s.first == id; });
}

} // namespace sg
