/*
 * Runs a real Engine through scene loads, frames, spawns and destroys and checks what components,
 * routines, physics and controls see of it. The fixture points the global g_log at its own vector
 * and the test components write to it through Note, so the order of callbacks becomes a list that
 * can be compared whole. Game time moves when Frames steps the engine by a fixed 1/60 s, which
 * lets the tests name exact frames. The background test builds its own Engine instead, because it
 * has to hand in a recording audio output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// With this step a delay in seconds turns into a whole number of frames: 0.2 s is 12 of them and
// 0.5 s is 30.
constexpr float kFrame = 1.0f / 60.0f;

// Points into the running fixture and is null outside one; components reach the log through it
// because the engine makes its callbacks without knowing about the test.
std::vector<std::string>* g_log = nullptr;

void Note(const std::string& s)
{
    if (g_log) g_log->push_back(s);
}

// Writes its lifecycle to the log under its id. The three step callbacks are noted once each, so a
// test can run many frames and still compare a short list.
class Probe : public Component {
    SG_COMPONENT(Probe)
public:
    explicit Probe(std::string id = "p") : id(std::move(id)) {}
    std::string id;
    int updates = 0;
    int fixedUpdates = 0;
    void Awake() override { Note(id + ".Awake"); }
    void Start() override { Note(id + ".Start"); }
    void FixedUpdate() override
    {
        // The count goes up on each call, but the note is written on the first alone.
        if (fixedUpdates++ == 0) Note(id + ".FixedUpdate");
    }
    void Update() override
    {
        if (updates++ == 0) Note(id + ".Update");
    }
    void LateUpdate() override
    {
        // Update has already raised the count when this runs, so the first frame sees 1 and the
        // second sees 2; the note is written once without a counter of its own.
        if (updates == 1) Note(id + ".LateUpdate");
    }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
    void OnTriggerEnter(Collider& other) override { Note(id + ".enter:" + other.Tag()); }
    void OnTriggerExit(Collider& other) override { Note(id + ".exit:" + other.Tag()); }
    void OnCollisionEnter(const Collision& c) override { Note(id + ".hit:" + c.Tag()); }

    // Puts the frame number into the note, so a test sees when a delayed call ran as well as that
    // it ran.
    void Ping() { Note(id + ".Ping@" + std::to_string(Time().frameCount)); }
    void Add(int n) { total += n; }
    int total = 0;
    // Makes Ping and Add reachable by name. Invoke and Button::OnClick look operations up here,
    // and a name left out ends the program, as the death tests below show.
    void Describe(Describer& d) override
    {
        SG_OP(d, Ping);
        SG_OP(d, Add);
        SG_FIELD(d, total);
    }
};

struct EngineFixture : ::testing::Test {
    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> log;
    Engine engine;
    EngineFixture() { g_log = &log; }
    // This body runs before the members are destroyed, so notes written while the engine is torn
    // down find a null g_log and are dropped.
    ~EngineFixture() override { g_log = nullptr; }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    Scene& LoadEmpty()
    {
        // Registers index 0 once. A test that has already put its own scene there gets that scene
        // loaded instead of an empty one.
        if (!engine.Scenes().Has(0)) engine.Scenes().Register(0, "Empty", [](Scene&) {});
        engine.LoadSceneNow(0);
        return *engine.ActiveScene();
    }
};

TEST_F(EngineFixture, EveryAwakeOfASceneRunsBeforeAnyStartAndStartBeforeTheFirstStep)
{
    engine.Scenes().Register(0, "Order", [](Scene& s) {
        s.CreateObject("a")->AddComponent<Probe>("a");
        s.CreateObject("b")->AddComponent<Probe>("b");
    });
    engine.LoadSceneNow(0);
    // Awake has run inside the load itself, before a frame has passed; Start waits for the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    Frames(1);
    // Each phase finishes for both objects before the next one begins: a and b both start, then
    // both take the fixed step, and so on.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.FixedUpdate",
                                             "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(EngineFixture, InactiveObjectsWakeWhenFirstShown)
{
    Scene& s = LoadEmpty();
    GameObject* panel = s.CreateObject("panel");
    // Switched off before the child exists, so the Probe is added under a parent that is already
    // hidden. The child's own flag is never touched.
    panel->SetActive(false);
    GameObject* child = s.CreateObject("child", panel);
    child->AddComponent<Probe>("c");
    Frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    panel->SetActive(true);
    // No frame has run since SetActive, so Awake comes from within that call; Start follows in the
    // next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake"}));
    Frames(1);
    EXPECT_EQ(log[1], "c.Start");
}

// Only the frame step of its own: the engine leaves it out of the other walks once it has seen
// them do nothing, and must keep the creation order of the rest through spawns and removals.
class Ticker : public Component {
    SG_COMPONENT(Ticker)
public:
    explicit Ticker(std::string id = "t") : id(std::move(id)) {}
    std::string id;
    // Unlike Probe it notes every frame, so the log shows the walk order frame by frame.
    void Update() override { Note(id); }
};

TEST_F(EngineFixture, StepsKeepCreationOrderWhileComponentsThatNeverStepAreLeftOut)
{
    Scene& s = LoadEmpty();
    GameObject* a = s.CreateObject("a");
    a->AddComponent<Ticker>("a");
    // Stands between a and b in creation order and writes nothing, so leaving it out of the walk
    // must not disturb its neighbours.
    s.CreateObject("idle")->AddComponent<Collider>();
    GameObject* b = s.CreateObject("b");
    b->AddComponent<Ticker>("b");
    s.CreateObject("c")->AddComponent<Ticker>("c");
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    log.clear();
    engine.Destroy(b);
    Frames(1); // gone from the walk at once, removed at the end of the frame
    // The object was removed when the last frame ended, so the pointer no longer leads anywhere.
    b = nullptr;
    s.CreateObject("d")->AddComponent<Ticker>("d");
    a->AddComponent<Ticker>("a2"); // on an old object, still after every older component
    a->SetActive(false);
    Frames(1);
    a->SetActive(true);
    Frames(1);
    // Frame by frame: a, c with b destroyed; c, d while a is hidden; then a, c, d, a2. Hiding a
    // and showing it again gives its first Ticker the old place back, and a2 stays behind d
    // although it sits on the older object.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "c", "d", "a", "c", "d", "a2"}));
}

TEST_F(EngineFixture, DelayedOperationsRunOnceInOrderAndCancelByName)
{
    Scene& s = LoadEmpty();
    auto* p = s.CreateObject("p")->AddComponent<Probe>("p");
    Frames(1); // Start ran; game time is one frame in
    log.clear();
    // Asked for out of order on purpose: the calls must run by due time and not in the order of
    // asking. At 60 frames a second they fall due after 30, 12 and 54 frames, so the 60 frames
    // below cover all three.
    p->Invoke("Ping", 0.5f);
    p->Invoke("Ping", 0.2f);
    p->Invoke("Ping", 0.9f);
    Frames(60);
    // Asked for after frame 0: 0.2 s is exactly 12 frames later, the frame numbered 12.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Ping@12", "p.Ping@30", "p.Ping@54"}));

    log.clear();
    p->Invoke("Ping", 0.1f);
    p->Invoke("Ping", 0.2f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    // One cancel by name must drop both waiting calls, not just the first one found.
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    Frames(30);
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineFixture, RepeatingOperationKeepsItsRateUntilCancelled)
{
    Scene& s = LoadEmpty();
    auto* p = s.CreateObject("p")->AddComponent<Probe>("p");
    Frames(1);
    log.clear();
    // The first call comes after 1 s and later ones 3 s apart. Eight seconds therefore hold the
    // calls at 1, 4 and 7 s and stop short of the one at 10 s.
    p->InvokeRepeating("Ping", 1.0f, 3.0f);
    Frames(60 * 8);
    EXPECT_EQ(log.size(), 3u); // at 1, 4 and 7 s
    p->CancelInvoke();
    // Runs on to 12 s, past the call that would have come at 10 s, so an unchanged count shows
    // that the cancel without a name took effect.
    Frames(60 * 4);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EngineFixture, DelayedOperationOfAnUndescribedNameIsAProgrammerError)
{
    Scene& s = LoadEmpty();
    auto* p = s.CreateObject("p")->AddComponent<Probe>("p");
    // The name is checked when the call is asked for, not a second later when it falls due.
    // EXPECT_DEATH runs the statement in a child process and matches the text it prints, so this
    // process lives on.
    EXPECT_DEATH(p->Invoke("NoSuchOp", 1.0f), "no operation NoSuchOp");
}

// Holds routines that record the frame or time at each point they reach, one for each kind of
// wait.
class Counter : public Component {
    SG_COMPONENT(Counter)
public:
    std::vector<std::int64_t> frames;
    std::vector<double> times;
    // Must be set before Until is started, because the routine reads it when it reaches its wait.
    std::shared_ptr<Pending> waitOn;
    Routine EveryFrame(int n)
    {
        for (int i = 0; i < n; ++i) {
            frames.push_back(Time().frameCount);
            // The wait comes after the note, so the routine waits once more after its last entry
            // before it ends.
            co_await NextFrame();
        }
    }
    Routine AfterSeconds(float s)
    {
        times.push_back(Time().time);
        co_await WaitSeconds{s};
        times.push_back(Time().time);
    }
    // Never ends by itself; it goes away when it is stopped or when its object is destroyed.
    Routine Forever()
    {
        for (;;) {
            frames.push_back(Time().frameCount);
            co_await NextFrame();
        }
    }
    Routine Until()
    {
        co_await WaitFor{waitOn};
        frames.push_back(Time().frameCount);
    }
};

// A request the test finishes by hand, by setting done.
struct Flag : Pending {
    bool done = false;
    bool IsDone() const override { return done; }
};

TEST_F(EngineFixture, RoutinesWaitFramesSecondsAndRequests)
{
    Scene& s = LoadEmpty();
    auto* c = s.CreateObject("c")->AddComponent<Counter>();
    Frames(1);
    c->StartRoutine(c->EveryFrame(3));
    EXPECT_EQ(c->frames, (std::vector<std::int64_t>{1})); // runs at once up to its first wait
    // Two more frames bring the entries 2 and 3; the others show that nothing is added once the
    // loop has ended.
    Frames(5);
    EXPECT_EQ(c->frames, (std::vector<std::int64_t>{1, 2, 3}));

    c->StartRoutine(c->AfterSeconds(1.0f));
    // One frame short of a second, 59/60 s, so the time after the wait must not be there yet.
    Frames(59);
    EXPECT_EQ(c->times.size(), 1u);
    Frames(1);
    // An ASSERT, because the next line reads the second entry and would run past the end without
    // it.
    ASSERT_EQ(c->times.size(), 2u);
    EXPECT_NEAR(c->times[1] - c->times[0], 1.0, 1e-6);

    auto flag = std::make_shared<Flag>();
    c->waitOn = flag;
    c->frames.clear();
    c->StartRoutine(c->Until());
    Frames(3);
    EXPECT_TRUE(c->frames.empty());
    flag->done = true;
    Frames(1);
    EXPECT_EQ(c->frames.size(), 1u);
    // All three routines have run to their end, and a finished routine must not stay in the
    // engine's count.
    EXPECT_EQ(engine.LiveRoutineCount(), 0);
}

TEST_F(EngineFixture, RoutinesStopByHandleByNameAndWithTheirObject)
{
    Scene& s = LoadEmpty();
    auto* c = s.CreateObject("c")->AddComponent<Counter>();
    Frames(1);
    RoutineId a = c->StartRoutine(c->Forever());
    // Started beside the first so that each way of stopping has its own routine; both write to the
    // same list.
    c->StartRoutine(c->Forever(), "named");
    Frames(2);
    c->StopRoutine(a);
    c->StopRoutine("named");
    // Both routines add to this list, so a count that stays the same over three frames shows that
    // both have stopped.
    std::size_t seen = c->frames.size();
    Frames(3);
    EXPECT_EQ(c->frames.size(), seen);

    c->StartRoutine(c->Forever());
    // From here on only the engine is asked, since c goes away together with its object.
    c->Destroy(&c->gameObject());
    Frames(2);
    EXPECT_EQ(engine.LiveRoutineCount(), 0);
}

TEST_F(EngineFixture, AsyncLoadReportsProgressThenReplacesTheScene)
{
    engine.Scenes().Register(0, "A", [](Scene& s) { s.CreateObject("a")->AddComponent<Probe>("a"); });
    engine.Scenes().Register(1, "B", [](Scene& s) { s.CreateObject("b")->AddComponent<Probe>("b"); });
    // Half a second at 60 frames a second is 30 frames, the count checked after the loop.
    engine.Scenes().asyncLoadSeconds = 0.5f;
    engine.LoadSceneNow(0);
    Frames(1);
    auto op = engine.Scenes().LoadSceneAsync(1);
    EXPECT_EQ(op->Progress(), 0.0f);
    float last = 0;
    int frames = 0;
    // The cap of 100 frames makes a load that never finishes fail the test instead of hanging it.
    while (!op->IsDone() && frames < 100) {
        EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 0);
        Frames(1);
        ++frames;
        if (!op->IsDone()) {
            EXPECT_GE(op->Progress(), last);
            // While loading goes on, progress stays at or below 0.9, so a reader cannot take a
            // high value for a finished load.
            EXPECT_LE(op->Progress(), 0.9f);
            last = op->Progress();
        }
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "a.OnDestroy"), log.end());
    EXPECT_EQ(engine.Find("a"), nullptr);
    EXPECT_NE(engine.Find("b"), nullptr);

    // An index nobody registered still gives an operation that can be asked, already done and
    // failed, so a caller waiting on IsDone does not wait for ever.
    auto missing = engine.Scenes().LoadSceneAsync(7);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
}

TEST_F(EngineFixture, SpawnNamesTheCloneAndDestroyWaitsForTheEndOfTheFrame)
{
    // The builder is given the root and fills it in; here it hangs one child with a Probe under
    // it.
    engine.resources.RegisterPrefab("Timer", [](GameObject& root) {
        root.GetScene().CreateObject("Face", &root)->AddComponent<Probe>("face");
    });
    Scene& s = LoadEmpty();
    GameObject* parent = s.CreateObject("Mount");
    parent->localPosition = {10, 0, 0};
    GameObject* timer = engine.Spawn("Timer", parent);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->name, "Timer(Clone)");
    EXPECT_EQ(timer->Parent(), parent);
    // The clone sits at its parent's origin, so the world position is the parent's 10 along x.
    EXPECT_EQ(timer->Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"face.Awake"}));
    // A name shaped like a path is treated like an unregistered prefab: both give null, and the
    // caller has to check.
    EXPECT_EQ(engine.Spawn("../etc/passwd", nullptr), nullptr);
    EXPECT_EQ(engine.Spawn("NoSuchPrefab", nullptr), nullptr);

    // The Ref turns false once the object is removed, which the raw pointer could not show.
    Ref<GameObject> ref = timer;
    engine.Destroy(timer);
    EXPECT_TRUE(ref); // still there until the frame ends
    // Find passes over an object marked for destruction at once, although the Ref still reaches it
    // until the frame ends.
    EXPECT_EQ(engine.Find("Timer(Clone)"), nullptr);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_EQ(log.back(), "face.OnDestroy");
}

namespace {
// Says its last word on unload, naming what of its scene it still finds alive.
struct LastWord : Component {
    SG_COMPONENT(LastWord)
    Ref<GameObject> other;
    // The Ref is what makes the order visible: had the scene begun to destroy its objects first,
    // this would say gone.
    void OnSceneUnload() override { Note(std::string("last word, other ") + (other ? "alive" : "gone")); }
    void OnDestroy() override { Note("last word's OnDestroy"); }
};
} // namespace

TEST_F(EngineFixture, LastWordsComeBeforeAnythingOfTheSceneIsDestroyed)
{
    engine.Scenes().Register(1, "B", [](Scene&) {});
    Scene& s = LoadEmpty();
    GameObject* other = s.CreateObject("other");
    other->AddComponent<Probe>("o");
    s.CreateObject("speaker")->AddComponent<LastWord>()->other = other;
    GameObject* going = s.CreateObject("going");
    going->AddComponent<LastWord>()->other = other;
    Frames(1);
    // Marked but not yet removed, as no frame runs before the load. Its OnSceneUnload is skipped,
    // yet its OnDestroy still comes, which is why that note stands twice in the list.
    engine.Destroy(going); // already on its way out: no last word
    log.clear();
    engine.LoadSceneNow(1);
    EXPECT_EQ(log, (std::vector<std::string>{"last word, other alive", "o.OnDestroy", "last word's OnDestroy",
                                             "last word's OnDestroy"}));
}

TEST_F(EngineFixture, KeptObjectsSurviveSceneLoads)
{
    engine.Scenes().Register(0, "A", [](Scene& s) { s.CreateObject("keeper")->AddComponent<Probe>("k"); });
    engine.Scenes().Register(1, "B", [](Scene&) {});
    engine.LoadSceneNow(0);
    // Has to come before the next load, which clears away what was not marked as kept.
    engine.DontDestroyOnLoad(engine.Find("keeper"));
    engine.LoadSceneNow(1);
    ASSERT_NE(engine.Find("keeper"), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Probe>(), nullptr);
    Frames(1);
    // No frame had run before this one, so exactly 1 shows that the kept object is still stepped,
    // and stepped once per frame.
    EXPECT_EQ(engine.FindObjectOfType<Probe>()->updates, 1);
}

TEST_F(EngineFixture, TriggersReportEnterAndExitWithTheOtherTag)
{
    Scene& s = LoadEmpty();
    GameObject* marker = s.CreateObject("marker");
    marker->AddComponent<Probe>("marker");
    auto* zone = marker->AddComponent<Collider>();
    zone->isTrigger = true;
    // Reaches 2 m each way from the origin, so the car is clear of it at x = 20 and well inside at
    // x = 1.
    zone->size = {4, 4, 4};
    GameObject* car = s.CreateObject("car");
    car->tag = "Player";
    car->localPosition = {20, 0, 0};
    car->AddComponent<Rigidbody>();
    car->AddComponent<Collider>();
    GameObject* wall = s.CreateObject("wall");
    wall->tag = "Wall";
    wall->localPosition = {40, 0, 0};
    wall->AddComponent<Collider>()->size = {1, 10, 10};
    car->AddComponent<Probe>("car");
    Frames(1);
    log.clear();
    car->localPosition = {1, 0, 0};
    // Two frames inside the zone must give one enter, not one per frame.
    Frames(2);
    car->localPosition = {20, 0, 0};
    Frames(1);
    // The wall is 1 m thick around x = 40, so its near face is at 39.5 and the car's centre is
    // already past it.
    car->localPosition = {39.8f, 0, 0};
    Frames(1);
    // Both sides of a trigger meeting are told, each with the other's tag. The wall carries no
    // Probe, so its hit shows up on the car's side alone.
    EXPECT_EQ(log, (std::vector<std::string>{"car.enter:Untagged", "marker.enter:Player", "car.exit:Untagged",
                                             "marker.exit:Player", "car.hit:Wall"}));
}

// The overlap search prunes by world-aligned bounds along x: a turned box must still reach what
// its corner touches, and a collider on a child must follow its parent when only the parent moves.
// A trigger meets what is solid only.
TEST_F(EngineFixture, OverlapsFollowTurnedBoxesAndMovedParents)
{
    Scene& s = LoadEmpty();
    GameObject* wall = s.CreateObject("wall");
    wall->tag = "Wall";
    wall->localPosition = {2.6f, 0, 0};
    wall->AddComponent<Collider>()->size = {1, 4, 4};
    GameObject* turned = s.CreateObject("turned");
    turned->AddComponent<Rigidbody>();
    turned->AddComponent<Collider>()->size = {2, 2, 2};
    turned->AddComponent<Probe>("turned");
    GameObject* zone = s.CreateObject("zone");
    zone->localPosition = {0, 0, 30};
    zone->AddComponent<Collider>()->isTrigger = true;
    GameObject* carrier = s.CreateObject("carrier");
    carrier->localPosition = {0, 0, 20};
    carrier->AddComponent<Rigidbody>();
    GameObject* part = s.CreateObject("part", carrier);
    part->tag = "Part";
    part->localPosition = {0, 0, 1};
    part->AddComponent<Collider>();
    // The carrier's own zone over the part: two triggers never meet, nor parts of one body.
    GameObject* ownZone = s.CreateObject("own zone", carrier);
    ownZone->tag = "OwnZone";
    ownZone->localPosition = {0, 0, 1};
    ownZone->AddComponent<Collider>()->isTrigger = true;
    zone->AddComponent<Probe>("zone");
    Frames(1);
    log.clear();
    // Square on, the box reaches x = 1, short of the wall at 2.1; turned 45 degrees its corner is at 1.41.
    wall->localPosition = {1.9f, 0, 0};
    Frames(1);
    EXPECT_TRUE(log.empty());
    // The wall's near face is now at 1.9 - 0.5 = 1.4. The corner of a 2 m box turned 45 degrees
    // reaches 1.414, so the two overlap by about a centimetre, and bounds taken from the unturned
    // box would miss it.
    turned->localRotation = Quat::Euler(0, 45, 0);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"turned.hit:Wall"});
    log.clear();
    // Only the parent is written to; the part's world z follows as 28.6 + 1 = 29.6, close to the
    // zone's centre at 30. The carrier's own zone arrives at the same place and must stay silent.
    carrier->localPosition = {0, 0, 28.6f};
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"zone.enter:Part"});
    EXPECT_NEAR(part->Position().z, 29.6f, 1e-5f);
}

TEST_F(EngineFixture, EveryReaderOfTheChangeNotesHearsOfEachChangeOnce)
{
    Scene& s = LoadEmpty();
    // Each reader has its own number and its own notes, so what one takes is still there for the
    // other.
    const int a = engine.TrackChanges(), b = engine.TrackChanges();
    GameObject* x = s.CreateObject("x");
    GameObject* y = s.CreateObject("y");
    GameObject* gone = s.CreateObject("gone");
    std::vector<GameObject*> got;
    // Both readers first take the notes left by creating the objects. The exact comparisons below
    // also rely on each call replacing what the vector held.
    s.TakeChanged(a, got);
    s.TakeChanged(b, got);

    x->localPosition = {1, 0, 0};
    Frames(1); // the physics world takes its own notes in between
    x->localPosition = {2, 0, 0};
    y->SetActive(false);
    s.TakeChanged(a, got);
    // x was moved twice since this reader last looked and is listed once; hiding y counts as a
    // change too.
    EXPECT_EQ(got, (std::vector<GameObject*>{x, y}));
    x->localPosition = {3, 0, 0};
    engine.Destroy(gone);
    Frames(1);
    s.TakeChanged(b, got);
    EXPECT_EQ(got, (std::vector<GameObject*>{x, y})) << "each once, and never a destroyed object";
    s.TakeChanged(a, got);
    // Since this reader's last look x alone has moved, and the destroyed object is left out here
    // as well.
    EXPECT_EQ(got, (std::vector<GameObject*>{x}));
    s.TakeChanged(a, got);
    EXPECT_TRUE(got.empty());
}

TEST_F(EngineFixture, RaycastFindsTheNearestColliderOnTheMaskedLayers)
{
    Scene& s = LoadEmpty();
    auto make = [&](const char* name, float x, int layer) {
        GameObject* o = s.CreateObject(name);
        o->localPosition = {x, 0, 0};
        o->layer = layer;
        o->AddComponent<Collider>()->size = {1, 1, 1};
    };
    make("near", 5, 1);
    make("far", 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(engine.physics.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    // The unit box around x = 5 has its near face at 4.5, and the normal there points back at the
    // ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The mask holds one bit per layer: bit 0 lets the far box through and leaves out the nearer
    // one on layer 1.
    ASSERT_TRUE(engine.physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, 1u << 0));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
    // The nearest face is 4.5 away, beyond the 4 allowed.
    EXPECT_FALSE(engine.physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, 4.0f));

    // A long slab under a turned, scaled parent (20 m along x, 2 m thick at z 19-21), met right
    // at its tip and just past it.
    GameObject* stand = s.CreateObject("stand");
    stand->localPosition = {0, 50, 20};
    // The slab's 10 along its own z doubles with the parent's scale, and the quarter turn lays it
    // along x, so it ends at x = -10 and x = 10. The two rays pass 5 cm on either side of that
    // end.
    stand->localRotation = Quat::Euler(0, 90, 0);
    stand->localScale = {2, 2, 2};
    GameObject* slab = s.CreateObject("slab", stand);
    slab->AddComponent<Collider>()->size = {1, 1, 10};
    ASSERT_TRUE(engine.physics.Raycast({9.95f, 50.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "slab");
    EXPECT_NEAR(hit.distance, 19, 1e-3f);
    EXPECT_FALSE(engine.physics.Raycast({10.05f, 50.5f, 0}, {0, 0, 1}, hit));
}

TEST_F(EngineFixture, ControlsRunTheBoundOperationAndRefuseUnknownNames)
{
    Scene& s = LoadEmpty();
    auto* p = s.CreateObject("p")->AddComponent<Probe>("p");
    auto* button = s.CreateObject("button")->AddComponent<Button>();
    // The argument is stored with the binding, so Click needs none.
    button->OnClick(*p, "Add", {Arg{5}});
    button->Click();
    button->interactable = false;
    // A control that is not interactable ignores the click; otherwise the total would be 10.
    button->Click();
    EXPECT_EQ(p->total, 5);
    // Name and argument count are checked while binding, so a mistake shows up without a click.
    EXPECT_DEATH(button->OnClick(*p, "Missing"), "unknown operation Probe.Missing");
    EXPECT_DEATH(button->OnClick(*p, "Add"), "wrong argument count");
}

TEST_F(EngineFixture, TheStoreIsCommittedAtTheEndOfEveryFrame)
{
    LoadEmpty();
    engine.Store().SetInt("RVC", 5);
    EXPECT_TRUE(engine.Store().HasPendingChanges());
    Frames(1);
    EXPECT_FALSE(engine.Store().HasPendingChanges());
}

TEST(Engine, GoingToTheBackgroundCommitsTheStoreAndMutesUntilItComesBack)
{
    // Keeps the last mute state and ignores every other call.
    struct MuteRecorder : AudioOutput {
        void PlayOneShot(const AudioClip&, float, float) override {}
        void Play(const AudioSource&) override {}
        void Stop(const AudioSource&) override {}
        void SetGlobalVolume(float) override {}
        void SetMuted(bool on) override { muted = on; }
        bool muted = false;
    } audio;
    Services services;
    // The services hold a plain pointer to the recorder, which is declared before the engine and
    // so outlives it.
    services.audio = &audio;
    Engine engine(services);
    engine.Store().SetInt("RVC", 5);
    engine.Pause();
    // No frame has run, so the commit comes from Pause itself and not from the end of a frame.
    EXPECT_FALSE(engine.Store().HasPendingChanges());
    EXPECT_TRUE(audio.muted);
    EXPECT_TRUE(engine.InBackground());
    // A second notice of the same stay (focus lost, then the app paused) is one stay.
    engine.Pause();
    EXPECT_EQ(engine.BackgroundCount(), 1);
    // One Resume ends the stay although Pause was called twice; the calls are not counted against
    // each other.
    engine.Resume();
    EXPECT_FALSE(audio.muted);
    EXPECT_FALSE(engine.InBackground());
}

} // namespace
} // namespace sg
