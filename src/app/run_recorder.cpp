/*
 * Records what acts on a run and plays it back through the engine. RunRecorder copies the start
 * state when built, appends events to one ReplayFile as they happen, and in Finish adds the end
 * state and writes the file. PlayReplay carries out the same events in order and compares how the
 * run ends. Events carry no time of their own: their place among the frame events is their time,
 * so each must be recorded before the frames it affects. Capture and Apply are two halves of one
 * thing, as are Press and the interface case of PlayReplay.
 */
#include "app/run_recorder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/script_runner.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/kits/color_picker.h"
#include "platform/kits/tilt_sensor.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace sg {
namespace {

ReplayInput Capture(const Input& in, TiltSensor* tilt)
{
    ReplayInput r;
    r.axes.assign(in.axes.begin(), in.axes.end());
    // Sorted so that equal states compare equal in Devices, whatever order the engine's containers
    // give.
    std::sort(r.axes.begin(), r.axes.end());
    r.held.assign(in.held.begin(), in.held.end());
    std::sort(r.held.begin(), r.held.end());
    r.pointer = in.pointer.position;
    r.pointerHeld = in.pointer.held;
    r.overControl = in.pointer.overControl;
    r.touches = in.pointer.touches;
    r.device = int(in.lastDevice);
    r.tilt = tilt && tilt->Read(r.acceleration);
    return r;
}

// Buttons held now but missing from `r` are released. An axis missing from `r` keeps its value.
void Apply(Input& in, FixedTilt* tilt, const ReplayInput& r)
{
    for (auto& [name, v] : r.axes) in.SetAxis(name, v);
    // Gathered first and released afterwards, so that in.held is not changed while it is being
    // walked.
    std::vector<std::string> released;
    for (const std::string& name : in.held)
        if (std::find(r.held.begin(), r.held.end(), name) == r.held.end()) released.push_back(name);
    for (const std::string& name : released) in.SetButton(name, false);
    for (const std::string& name : r.held) in.SetButton(name, true);
    in.SetPointer(r.pointer, r.pointerHeld);
    // Set after SetPointer, so the recorded values are the ones that stand.
    in.pointer.overControl = r.overControl;
    in.pointer.touches = r.touches;
    in.lastDevice = InputDevice(r.device);
    if (tilt) {
        tilt->present = r.tilt;
        if (r.tilt) tilt->value = r.acceleration;
    }
}

// The list that gives a press its index, in recording and playback alike. Null only when the
// active scene is asked for and there is none.
const std::vector<Component*>* ComponentsOf(const Engine& engine, char scene)
{
    if (scene == 'P') return &engine.Persistent().ComponentsInOrder();
    const Scene* active = engine.ActiveScene();
    return active ? &active->ComponentsInOrder() : nullptr;
}

std::string Pose(const ReplayEnd& e)
{
    if (!e.hasCar) return "no car";
    char b[160];
    // Nine significant digits tell any two different floats apart, so a mismatch by one bit still
    // shows in the message. Seven numbers of at most 15 characters and the words make 125, which
    // fits the buffer.
    std::snprintf(b, sizeof b, "car at %.9g %.9g %.9g turned %.9g %.9g %.9g %.9g", e.position.x, e.position.y,
                  e.position.z, e.rotation.x, e.rotation.y, e.rotation.z, e.rotation.w);
    return b;
}

// Compares bits, not values: 0 and -0 count as different, and a NaN equals the same NaN. Without a
// car on either side the poses are the same.
bool SamePose(const ReplayEnd& a, const ReplayEnd& b)
{
    if (a.hasCar != b.hasCar) return false;
    if (!a.hasCar) return true;
    auto same = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
    return same(a.position.x, b.position.x) && same(a.position.y, b.position.y) && same(a.position.z, b.position.z) &&
           same(a.rotation.x, b.rotation.x) && same(a.rotation.y, b.rotation.y) && same(a.rotation.z, b.rotation.z) &&
           same(a.rotation.w, b.rotation.w);
}

} // namespace

// Hashes the text of the dump, so a change to the dump's format makes the digests in older
// recordings differ.
std::uint64_t StoreDigest(const SaveStore& store)
{
    std::ostringstream dump;
    WriteStoreDump(store, dump);
    return Fnv1a(dump.str());
}

// Needs a store in the services. Without a vehicle kit, a player's car or its object, hasCar stays
// false and the pose keeps its defaults.
ReplayEnd EndOfRun(const Engine& engine)
{
    ReplayEnd e;
    e.storeDigest = StoreDigest(*engine.services.store);
    VehicleKit* kit = engine.services.vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (GameObject* object = car ? car->Object() : nullptr) {
        e.hasCar = true;
        e.position = object->Position();
        e.rotation = object->Rotation();
    }
    return e;
}

// Copies the store now, so the recorder must be built before the run changes any entry.
RunRecorder::RunRecorder(unsigned seed, int fps, std::string now, std::string language, const SaveStore& store)
{
    m_file.seed = seed;
    m_file.fps = fps;
    m_file.now = std::move(now);
    m_file.language = std::move(language);
    store.ForEachSorted([this](const std::string& key, const StoreValue& value) { m_file.store.emplace_back(key, value); });
}

void RunRecorder::Frame(float dt)
{
    // While a command is running its frames are left out: playing the command again brings them
    // about, and they would otherwise count twice.
    if (m_inCommand > 0) return;
    std::vector<ReplayEvent>& events = m_file.events;
    // Equal steps in a row share one event; any other event between them starts a new one. The cap
    // splits long runs: 1,500,000 equal frames become events of 1,000,000 and 500,000.
    if (!events.empty() && events.back().kind == ReplayEvent::Frames && events.back().dt == dt &&
        events.back().count < 1000000) {
        ++events.back().count;
        return;
    }
    ReplayEvent e;
    e.kind = ReplayEvent::Frames;
    e.count = 1;
    e.dt = dt;
    events.push_back(std::move(e));
}

void RunRecorder::Command(const std::string& line)
{
    if (m_inCommand > 0) return;
    ReplayEvent e;
    e.kind = ReplayEvent::Command;
    e.text = line;
    m_file.events.push_back(std::move(e));
}

// If this is not called, the width stays 0, which stands for the default screen.
void RunRecorder::SetScreen(int width, int height, float dpi, SafeInsets safe)
{
    m_file.width = width;
    m_file.height = height;
    m_file.dpi = dpi;
    m_file.safe = safe;
}

// Adds an event only when the devices changed, as a recorded state holds until the next one. Call
// it before the Frame it applies to. m_hasInput makes the first state go in even if it equals the
// defaults.
void RunRecorder::Devices(const Input& input, TiltSensor* tilt)
{
    ReplayInput now = Capture(input, tilt);
    if (m_hasInput && now == m_lastInput) return;
    m_hasInput = true;
    m_lastInput = now;
    ReplayEvent e;
    e.kind = ReplayEvent::Input;
    e.input = std::move(now);
    m_file.events.push_back(std::move(e));
}

// Records the target by its place in the scene's component order. PlayReplay looks that place up
// before it acts, so this has to be called before the press can add or remove components.
void RunRecorder::Press(const Engine& engine, int kind, Component& target, float value, int number, const std::string& text)
{
    ReplayEvent e;
    e.kind = ReplayEvent::Ui;
    // A kind out of range is pulled to the nearest end: -1 becomes Click, 9 becomes Call.
    e.ui.kind = ReplayUi::Kind(std::clamp(kind, 0, int(ReplayUi::Call)));
    for (char scene : {'A', 'P'}) {
        const std::vector<Component*>* all = ComponentsOf(engine, scene);
        auto it = all ? std::find(all->begin(), all->end(), &target) : all->end();
        if (all && it != all->end()) {
            e.ui.scene = scene;
            e.ui.index = std::uint32_t(it - all->begin());
            e.ui.type = std::string(target.TypeName());
            e.ui.value = value;
            e.ui.number = number;
            e.ui.text = text;
            m_file.events.push_back(std::move(e));
            return;
        }
    }
    LogWarning("replay", "a press on a component outside the scenes is not recorded");
}

void RunRecorder::Pick(const Color& color)
{
    ReplayEvent e;
    e.kind = ReplayEvent::Pick;
    e.color = color;
    m_file.events.push_back(std::move(e));
}

void RunRecorder::DriveKey(bool camera)
{
    ReplayEvent e;
    e.kind = camera ? ReplayEvent::Camera : ReplayEvent::Lights;
    m_file.events.push_back(std::move(e));
}

void RunRecorder::LoadScene(int buildIndex)
{
    ReplayEvent e;
    e.kind = ReplayEvent::Load;
    // Should be from 0 to 999, since ReadReplay refuses anything else.
    e.count = std::uint32_t(buildIndex);
    m_file.events.push_back(std::move(e));
}

// Takes the end state at the moment of the call, so nothing may act on the game between the last
// recorded event and this.
bool RunRecorder::Finish(const Engine& engine, const std::string& path)
{
    m_file.end = EndOfRun(engine);
    const std::string text = WriteReplay(m_file);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Closed before the test, because a failed write may only show when the buffer is flushed.
    out.close();
    if (!out) {
        LogError("replay", "could not write the recording " + path);
        return false;
    }
    return true;
}

// Returns 0 when the run ended as recorded and 1 when it did not. The store dump goes to `out`,
// the verdict to `err`.
int PlayReplay(Engine& engine, ScriptRunner& runner, const ReplayFile& file, std::ostream& out, std::ostream& err)
{
    std::string wentAstray;
    // Stops at the first event that cannot be carried out, since everything after it would act on
    // a different game. A quit also stops it, but is no failure in itself: the end states decide.
    for (std::size_t i = 0; i < file.events.size() && wentAstray.empty() && !engine.QuitRequested(); ++i) {
        const ReplayEvent& e = file.events[i];
        switch (e.kind) {
        case ReplayEvent::Frames:
            for (std::uint32_t n = 0; n < e.count && !engine.QuitRequested(); ++n) runner.PlayFrame(e.dt);
            break;
        case ReplayEvent::Command:
            if (!runner.ExecuteLine(e.text)) wentAstray = "the command \"" + e.text + "\" failed";
            break;
        case ReplayEvent::Input: Apply(engine.input, runner.tilt, e.input); break;
        case ReplayEvent::Ui: {
            const std::vector<Component*>* all = ComponentsOf(engine, e.ui.scene);
            Component* c = all && e.ui.index < all->size() ? (*all)[e.ui.index] : nullptr;
            // The index alone may hit another component if the scene has turned out differently,
            // so the type name must match as well.
            if (!c || c->IsDestroyed() || c->TypeName() != e.ui.type) {
                wentAstray = "a press on a " + e.ui.type + " found none";
                break;
            }
            // At most the casts that fit the component give a pointer; a press of a kind that does
            // not suit it changes nothing.
            Button* button = dynamic_cast<Button*>(c);
            Slider* slider = dynamic_cast<Slider*>(c);
            Toggle* toggle = dynamic_cast<Toggle*>(c);
            Dropdown* dropdown = dynamic_cast<Dropdown*>(c);
            InputField* field = dynamic_cast<InputField*>(c);
            switch (e.ui.kind) {
            case ReplayUi::Click: if (button) button->Click(); break;
            case ReplayUi::Slide: if (slider) slider->SetValue(e.ui.value); break;
            case ReplayUi::Toggle: if (toggle) toggle->SetIsOn(e.ui.number != 0); break;
            case ReplayUi::Choose: if (dropdown) dropdown->SetValue(e.ui.number); break;
            case ReplayUi::Type: if (field) field->SetText(e.ui.text); break;
            case ReplayUi::EndEdit: if (field) field->EndEdit(); break;
            case ReplayUi::Call:
                // Recorded calls carry no arguments, so only an operation without parameters is
                // called.
                if (const OpInfo* op = c->Described().FindOp(e.ui.text); op && op->params.empty()) op->call({});
                break;
            }
            break;
        }
        case ReplayEvent::Load:
            if (!engine.Scenes().Has(int(e.count))) wentAstray = "there is no scene " + std::to_string(e.count);
            else engine.LoadSceneNow(int(e.count));
            break;
        case ReplayEvent::Pick:
            if (engine.services.colorPicker) engine.services.colorPicker->Pick(e.color);
            break;
        case ReplayEvent::Camera:
        case ReplayEvent::Lights:
            if (VehicleKit* kit = engine.services.vehicles) {
                // Both keys are recorded as steps, not as states: each moves on from the current
                // view or flips the current lights, so the outcome rests on the events before.
                if (e.kind == ReplayEvent::Camera) kit->SetCameraMode(NextChaseCameraMode(kit->CameraMode()));
                else if (VehicleController* car = kit->PlayerVehicle()) car->SetLowBeamHeadlights(!car->LowBeamHeadlights());
            }
            break;
        }
    }
    // Written even when the run went astray, so that the store can still be compared.
    WriteStoreDump(engine.Store(), out);
    out.flush();
    const ReplayEnd end = EndOfRun(engine);
    if (!wentAstray.empty()) {
        err << "replay: the run went another way: " << wentAstray << "\n";
        return 1;
    }
    // Both must match: the store digest and, bit for bit, the car's pose.
    if (end.storeDigest != file.end.storeDigest || !SamePose(end, file.end)) {
        err << "replay: the run went another way: it ended with "
            << (end.storeDigest != file.end.storeDigest ? "another store" : "the same store") << " and " << Pose(end)
            << " where the recording had " << Pose(file.end) << "\n";
        return 1;
    }
    err << "replay: the run ended as recorded (" << Pose(end) << ")\n";
    return 0;
}

} // namespace sg
