// The world's modes: drift missions, parking levels and street races, with their markers, panels
// and courses, from assets/world.json.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/wallet.h"
#include "garage/loadplayer.h"
#include "modes/ai_car.h"
#include "modes/drift_ghost.h"
#include "modes/drift_mission.h"
#include "modes/street_drag_race.h"
#include "modes/street_race_manager.h"
#include "modes/levels_parking.h"
#include "modes/parking_course.h"
#include "modes/parkings_levels.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "scenes/car_mesh.h"
#include "scenes/car_roster.h"
#include "scenes/ui_builders.h"
#include "scenes/city_props.h"
#include "scenes/car_roster.h"
#include "scenes/traffic_looks.h"
#include "scenes/world_parts.h"
#include "world/drift_manager.h"

namespace sg {

namespace {

/// A card for a panel whose colour comes from its tint: light grey, darker towards the bottom, with
/// rounded corners, a brighter top rim and a soft shadow in a `margin` around it.
TexturePtr CardPicture(std::string name, int width, int height, int margin, int radius)
{
    // Painted: the card is drawn only once a race ends.
    return Texture::Painted(std::move(name), width, height, [width, height, margin, radius](Texture& picture) {
        // The card is the picture shrunk by the margin on every side. A 524 by 364 picture with a
        // margin of 12 gives half sizes 250 and 170 around (262, 182).
        const float m = float(margin), r = float(radius);
        const float cx = float(width) / 2, hw = float(width) / 2 - m;
        const float top = m, bottom = float(height) - m, cy = (top + bottom) / 2, hh = (bottom - top) / 2;
        // Signed distance from a rounded rectangle around (cx, y0) of half sizes hw, hh: below 0 inside.
        auto distance = [&](float x, float y, float y0) {
            // qx and qy measure how far the point lies beyond the centre of the nearest corner
            // circle, and are 0 along the straight middle parts. Taking the root of their squares
            // and subtracting the radius is what rounds the corners.
            const float qx = std::max(std::abs(x - cx) - (hw - r), 0.0f), qy = std::max(std::abs(y - y0) - (hh - r), 0.0f);
            // This term is zero outside the rectangle and negative inside it, so it can only push
            // inner points further below zero and never moves the outline.
            const float inside = std::min(std::max(std::abs(x - cx) - hw, std::abs(y - y0) - hh), 0.0f);
            return std::sqrt(qx * qx + qy * qy) - r + inside;
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float d = distance(px, py, cy);
                // The shadow falls a little below the card and fades over the margin.
                const float ds = std::max(distance(px, py, cy + m * 0.35f), 0.0f);
                // The margin is the divisor, so it must be above zero. Squaring the fade makes the
                // shadow thin out quickly: 6 pixels out with a margin of 12 gives a fade of 0.5
                // and a shadow of 0.1.
                const float fade = std::max(0.0f, 1 - ds / m);
                const float shadow = 0.4f * fade * fade;
                // Coverage smooths the edge over one pixel: a pixel centre exactly on the outline
                // has distance 0 and is half covered.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                const float t = std::clamp((py - top) / (bottom - top), 0.0f, 1.0f);
                // The grey is already multiplied by the coverage here. The first three rows of the
                // card take the bright rim; below them the grey runs from about 0.62 down to 0.32.
                const float v = (py - top < 3 ? 0.78f : 0.62f - 0.3f * t) * cover;
                // The card is laid over a black shadow, which adds opacity but no colour. With a
                // coverage of 0.5 and a shadow of 0.4 the opacity is 0.5 + 0.2 = 0.7.
                const float a = cover + shadow * (1 - cover);
                // Dividing by the opacity takes the multiplication back out, so edge pixels keep
                // the right colour when they are blended later. Fully clear pixels are handled
                // apart, as their opacity of 0 cannot be a divisor.
                picture.SetPixel(x, y, a > 0 ? Color{v / a, v / a, v / a, a} : Color::Clear());
            }
    });
}

// Accepts a null object, so callers can pass the result of a failed lookup straight in and get the
// default.
float Number(const json::Value* v, std::string_view name, float def)
{
    const json::Value* f = v ? v->Find(name) : nullptr;
    return f ? float(f->AsNumber(def)) : def;
}

// A null list, a value that is not an array and an index past the end all give the default.
// Positions written as short arrays can therefore leave out their last entries, such as the yaw.
float Item(const json::Value* list, std::size_t i, float def)
{
    return list && list->GetType() == json::Type::Array && i < list->Size() ? float(list->Items()[i].AsNumber(def)) : def;
}

// Returns null for anything but an array, so a caller that has checked the pointer can loop over
// its items. The result points to the value found, not to a copy, so the document must outlive it.
const json::Value* List(const json::Value* v, std::string_view name)
{
    const json::Value* f = v ? v->Find(name) : nullptr;
    return f && f->GetType() == json::Type::Array ? f : nullptr;
}

/// Shows a panel while the player's car is in the zone.
class OfferZone : public Component {
    SG_COMPONENT(OfferZone)
public:
    // May be shared by several zones: all the parking markers open the same panel.
    GameObject* Panel = nullptr;
    /// While this is shown (a mode running) the offer stays closed.
    GameObject* Busy = nullptr;
    // The check is made only at the moment of entering. A car that is already inside when a mode
    // ends gets no offer until it leaves and comes back in.
    void OnTriggerEnter(Collider& other) override
    {
        if (other.Tag() == "Player" && Panel && !(Busy && Busy->ActiveSelf())) Panel->SetActive(true);
    }
    // Closing does not look at Busy, so driving off hides the offer even if a mode has started
    // meanwhile.
    void OnTriggerExit(Collider& other) override
    {
        if (other.Tag() == "Player" && Panel) Panel->SetActive(false);
    }
    void Describe(Describer& d) override
    {
        SG_FIELD(d, Panel);
        SG_FIELD(d, Busy);
    }
};

/// The ghost's paints: every part of the car in one see-through glowing blue, the glass fainter.
CarLookPaints GhostPaints()
{
    // The alpha sets how see-through the part is, while light scales only the emission, so the
    // lamps can shine at 1.8 and the glass at 0.6 in the same hue.
    auto glow = [](const char* name, float alpha, float light) {
        MaterialPtr m = Paint(name, {0.55f, 0.9f, 1, alpha});
        m->SetColor("_EmissionColor", {0.2f * light, 0.42f * light, 0.5f * light, 1});
        return m;
    };
    CarLookPaints p;
    p.body = glow("Drift Ghost", 0.38f, 1);
    p.glass = glow("Drift Ghost Glass", 0.15f, 0.6f);
    // These three parts share one material, so a later change to it shows on all of them.
    p.trim = p.tyre = p.rim = glow("Drift Ghost Trim", 0.3f, 0.5f);
    p.frontLamp = p.rearLamp = glow("Drift Ghost Lamp", 0.6f, 1.8f);
    return p;
}

/// Dresses the ghost as a model of the roster: the model's generated body with its wheels, made on
/// the first run of that model and kept (hidden) for the next. Nothing on it collides or casts a
/// shadow.
std::function<void(GameObject&, std::string_view)> GhostDresser(const Resources& resources)
{
    // Held through a shared pointer because the returned function outlives this call and may be
    // copied; every copy then uses the same roster and paints.
    struct Wardrobe {
        std::vector<CarSpec> roster;
        CarLookPaints paints = GhostPaints();
    };
    auto wardrobe = std::make_shared<Wardrobe>();
    wardrobe->roster = LoadRoster(resources);
    return [wardrobe](GameObject& ghost, std::string_view model) {
        const auto spec = std::find_if(wardrobe->roster.begin(), wardrobe->roster.end(), [&](const CarSpec& c) { return c.name == model; });
        // An unknown model leaves the ghost as it was, with its previous look still showing,
        // because nothing has been hidden yet.
        if (spec == wardrobe->roster.end()) return;
        // Each look is a child named after its model, and that name is the cache key. All others
        // are hidden first, so a look made below is the only one showing.
        for (GameObject* look : ghost.Children()) look->SetActive(look->name == model);
        if (ghost.FindChild(model)) return;
        GameObject* look = ghost.GetScene().CreateObject(std::string(model), &ghost);
        AddCarLook(*look, *spec, BuildCarMeshes(*spec), wardrobe->paints, true);
        std::vector<MeshRenderer*> parts;
        look->GetComponentsInChildren(parts, true);
        for (MeshRenderer* part : parts) part->castShadows = false;
    };
}

} // namespace

// Builds a flat disc with a trigger standing on the ground: the box is raised by half its height,
// so a zone 4 high covers 0 to 4. The zone is separate from the disc's size and the callers make
// it wider, 10 against 7. The caller adds the component that reacts to the trigger.
GameObject* RoadMarker(Scene& scene, const std::string& name, Vec3 at, float yaw, const MaterialPtr& paint, Vec3 zone)
{
    GameObject* m = scene.CreateObject(name);
    m->localPosition = at;
    m->localRotation = Quat::Euler(0, yaw, 0);
    auto* r = m->AddComponent<MeshRenderer>();
    r->mesh.kind = MeshKind::Cylinder;
    r->mesh.size = {7, 0.3f, 7};
    r->materials.push_back(paint);
    city_props::DressMarker(*m, 3.5f, paint);
    auto* c = m->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = zone;
    c->center = {0, zone.y / 2, 0};
    return m;
}

// Without a missions array nothing is built at all, not even the marker. The panels are made first
// and wired into the mission, and the marker comes last because its zone needs both the offer and
// the running panel.
void BuildDriftMissions(Scene& scene, GameObject* hud, const json::Value* root, Wallet* wallet)
{
    const json::Value* plan = root ? root->Find("driftMissions") : nullptr;
    const json::Value* missions = List(plan, "missions");
    if (!missions) return;
    auto* mission = scene.CreateObject("DriftMission")->AddComponent<DriftMission>();
    mission->PriceTXT = wallet;
    for (const json::Value& m : missions->Items()) {
        // The three lists run in parallel: the same index in each describes one mission, so every
        // pass must push to all of them. An empty entry becomes 60 seconds, 10 points and 500
        // money.
        mission->Timer.push_back(Number(&m, "time", 60));
        mission->DriftP.push_back(Number(&m, "points", 10));
        mission->DriftMoney.push_back(int(Number(&m, "money", 500)));
    }

    GameObject* offer = ui::Panel(scene, "DriftStartPanel", hud, {390, 170, 500, 340});
    ui::Text(scene, "Title", offer, {0, 12, 500, 44}, "Drift mission", 32);
    const char* captions[] = {"Target", "Seconds", "Reward"};
    // Pointers to the mission's own label fields let the loop fill them in. Their order must match
    // the captions, or a number would appear beside the wrong caption.
    Label** values[] = {&mission->Point, &mission->Time, &mission->priceS};
    for (int i = 0; i < 3; ++i) {
        ui::Text(scene, std::string(captions[i]) + "Caption", offer, {60, 70 + 44.0f * float(i), 200, 40}, captions[i], 24, Label::Align::Left);
        *values[i] = ui::Text(scene, std::string(captions[i]) + "Value", offer, {280, 70 + 44.0f * float(i), 180, 40}, "", 24, Label::Align::Left);
    }
    // The handler is passed by name as a string, so a rename in DriftMission has to be repeated
    // here. The same holds for the other buttons bound this way.
    ui::MakeButton(scene, "StartBtn", offer, {60, 260, 180, 56}, "Start drifting", ui::kAccent)->OnClick(*mission, "StartLevel");
    Button* close = ui::MakeButton(scene, "CloseBtn", offer, {260, 260, 180, 56}, "Close");
    close->OnClick([offer] { offer->SetActive(false); });
    close->cancel = true;
    offer->SetActive(false);
    mission->StartPanel = offer;

    // The best run of each mission, replayed by a translucent car while the player drives it again.
    auto* ghosts = scene.CreateObject("DriftGhost")->AddComponent<DriftGhost>();
    ghosts->mission = mission;
    // Starts empty and hidden. The dress function hangs the car models under it as they are asked
    // for.
    GameObject* ghost = scene.CreateObject("DriftGhostCar");
    ghost->SetActive(false);
    ghosts->ghost = ghost;
    ghosts->dress = GhostDresser(scene.GetEngine().resources);

    // The running mission: seconds left and the target, under the drift score.
    GameObject* running = ui::Panel(scene, "DriftMissionObj", hud, {980, 210, 280, 90});
    ui::Text(scene, "TargetCaption", running, {10, 6, 140, 36}, "Target", 22, Label::Align::Left);
    mission->_target = ui::Text(scene, "_target", running, {150, 6, 120, 36}, "", 24, Label::Align::Left);
    ui::Text(scene, "TimeCaption", running, {10, 46, 140, 36}, "Time left", 22, Label::Align::Left);
    auto* countdown = running->AddComponent<DriftCountDown>();
    countdown->Timer = ui::Text(scene, "Timer", running, {150, 46, 120, 36}, "", 24, Label::Align::Left);
    // Found by name while building, so the drift manager has to be in the scene before this
    // function runs.
    countdown->DriftScript = scene.Find("DriftManager");
    running->SetActive(false);
    mission->DriftMissionObj = running;

    GameObject* result = ui::Panel(scene, "DriftFinishPanel", hud, {390, 170, 500, 340});
    ui::Text(scene, "Title", result, {0, 12, 500, 44}, "Time is up", 32);
    // The win and lose lines fill the same rectangle, so only one of them may be active at a time.
    // Their objects are stored, not their labels, because they are switched on and off whole.
    mission->WinLevel = &ui::Text(scene, "WinLevel", result, {0, 70, 500, 44}, "Target reached!", 30)->gameObject();
    mission->LoseLevel = &ui::Text(scene, "LoseLevel", result, {0, 70, 500, 44}, "Target missed: 100 for trying", 26)->gameObject();
    ui::Text(scene, "RewardCaption", result, {60, 130, 200, 40}, "Reward", 24, Label::Align::Left);
    mission->PriceE = ui::Text(scene, "PriceE", result, {280, 130, 180, 40}, "", 24, Label::Align::Left);
    // A clear panel of its own lets the collect button be hidden without touching the rest of the
    // result, including Close.
    GameObject* settle = ui::Panel(scene, "EndPanel", result, {0, 190, 500, 70}, Color::Clear());
    ui::MakeButton(scene, "EndBtn", settle, {150, 0, 200, 60}, "Collect", ui::kAccent)->OnClick(*mission, "EndBtn");
    Button* closeResult = ui::MakeButton(scene, "CloseBtn", result, {175, 270, 150, 56}, "Close");
    closeResult->OnClick(*mission, "CloseResult");
    closeResult->cancel = true;
    result->SetActive(false);
    mission->FinishPanel = result;
    mission->EndPanel = settle;
    // Set this late because the countdown was made before the result panel existed.
    countdown->FinishPanel = result;

    // The plan cannot be null here: the missions array was found inside it, or the function would
    // have returned.
    const json::Value* at = plan->Find("marker");
    // The marker is written as x, z and yaw, so the second entry goes to z. For example, [120,
    // -45, 90] stands at (120, 0, -45), turned by 90 degrees.
    const Vec3 where{Item(at, 0, 0), 0, Item(at, 1, 0)};
    GameObject* marker = RoadMarker(scene, "DriftMissionMarker", where, Item(at, 2, 0), Paint("Marker Drift", {0.8f, 0.3f, 1, 0.5f}),
                                    {10, 4, 10});
    auto* zone = marker->AddComponent<OfferZone>();
    zone->Panel = offer;
    // The running panel doubles as the sign that a mission is on, so the offer stays closed for as
    // long as that panel is active.
    zone->Busy = running;
    MapIcon(scene, "DriftMissionIcon", where.x, where.z, ui::DiscPicture("DriftIcon", 16, {0.8f, 0.3f, 1, 1}));
}

// The number of levels comes from the parking lots, not from the courses in the data. The start
// markers, icons, goals and time limits are filled together, one of each per parking lot, and must
// keep the same order and length.
void BuildParking(Scene& scene, GameObject* hud, const json::Value* root, const std::vector<Lot>& lots, Wallet* wallet)
{
    const json::Value* plan = root ? root->Find("parking") : nullptr;
    const json::Value* courses = List(plan, "courses");
    auto* levels = scene.CreateObject("LevelsParking")->AddComponent<LevelsParking>();
    auto* rewards = scene.CreateObject("ParkingsLevels")->AddComponent<ParkingsLevels>();
    rewards->coin = wallet;

    GameObject* panel = ui::Panel(scene, "ParkingPanelStart", hud, {390, 170, 500, 300});
    ui::Text(scene, "Title", panel, {0, 12, 500, 44}, "Parking", 32);
    ui::Text(scene, "Text", panel, {20, 64, 460, 110},
             "Park in the marked bay before the time runs out. No bumps: 3 stars, one bump: 2, more: 1.", 22);
    ui::MakeButton(scene, "StartBtn", panel, {60, 200, 180, 56}, "Start parking", ui::kAccent)->OnClick(*levels, "StartLevel");
    Button* close = ui::MakeButton(scene, "CloseBtn", panel, {260, 200, 180, 56}, "Close");
    close->OnClick(*levels, "SetFlase");
    close->cancel = true;
    panel->SetActive(false);
    levels->PanelStart = panel;

    GameObject* course = ui::Panel(scene, "ParkingObj", hud, {980, 210, 280, 90});
    // The judge sits on the panel that is shown during a course, and the same panel later serves
    // as Busy for the start zones.
    auto* judge = course->AddComponent<ParkingCourse>();
    judge->levels = levels;
    ui::Text(scene, "TimeCaption", course, {10, 6, 140, 36}, "Time left", 22, Label::Align::Left);
    judge->timeText = ui::Text(scene, "TimeLeft", course, {150, 6, 120, 36}, "", 24, Label::Align::Left);
    ui::Text(scene, "HitsCaption", course, {10, 46, 140, 36}, "Bumps", 22, Label::Align::Left);
    judge->hitsText = ui::Text(scene, "Bumps", course, {150, 46, 120, 36}, "", 24, Label::Align::Left);
    course->SetActive(false);
    levels->ParkingObj = course;

    GameObject* suc = ui::Panel(scene, "ParkingSuccess", hud, {390, 170, 500, 300});
    ui::Text(scene, "Title", suc, {0, 12, 500, 44}, "Parked!", 32);
    // One row per result: the panel's name, its text, the reward handler on ParkingsLevels and the
    // LevelsParking field that receives the panel. The amounts in the text are only words, so they
    // must be kept in step with what the handler pays.
    struct Stars {
        const char* name;
        const char* text;
        const char* op;
        GameObject** field;
    };
    for (const Stars& st : {Stars{"oneSt", "1 star: 200 money, 50 experience", "S1", &levels->oneSt},
                            Stars{"twoSt", "2 stars: 300 money, 1 gem, 100 experience", "S2", &levels->twoSt},
                            Stars{"threeSt", "3 stars: 400 money, 2 gems, 200 experience", "S3", &levels->threeSt}}) {
        GameObject* shown = ui::Panel(scene, st.name, suc, {0, 70, 500, 220}, Color::Clear());
        ui::Text(scene, "Stars", shown, {20, 0, 460, 80}, st.text, 24);
        Button* collect = ui::MakeButton(scene, "CollectBtn", shown, {150, 120, 200, 60}, "Collect", ui::kAccent);
        // One click has two handlers: this one goes to the rewards, the next ends the level. The
        // panel for running out of time calls only LvlEnd and so leads to no reward.
        collect->OnClick(*rewards, st.op);
        collect->OnClick(*levels, "LvlEnd");
        shown->SetActive(false);
        *st.field = shown;
    }
    suc->SetActive(false);
    levels->suc = suc;
    GameObject* lose = ui::Panel(scene, "ParkingLose", hud, {390, 170, 500, 260});
    ui::Text(scene, "Title", lose, {0, 20, 500, 44}, "Out of time", 32);
    ui::Text(scene, "Text", lose, {20, 80, 460, 60}, "The next parking spot is on the map.", 22);
    Button* ok = ui::MakeButton(scene, "OkBtn", lose, {150, 170, 200, 60}, "OK");
    ok->OnClick(*levels, "LvlEnd");
    ok->cancel = true;
    lose->SetActive(false);
    levels->PanelLose = lose;

    auto markerPaint = Paint("Marker Parking", {0.2f, 1, 0.4f, 0.5f});
    auto bayPaint = Paint("Parking Bay", {1, 1, 1, 1});
    auto conePaint = Paint("Cone", {1, 0.45f, 0.05f, 1});
    auto parkedPaint = Paint("Parked Car", {0.35f, 0.4f, 0.5f, 1});
    auto icon = ui::DiscPicture("ParkingIcon", 16, {0.2f, 1, 0.4f, 1});
    // Counts parking lots only, so lots of other kinds do not use up a course. With the kinds
    // parking, other, parking, the third lot takes course 1.
    int n = 0;
    for (const Lot& lot : lots) {
        if (lot.kind != "parking") continue;
        // A lot beyond the end of the courses gets null and still works on defaults: a bay 10
        // ahead of the lot's centre with no turn, and 60 seconds.
        const json::Value* c = courses && std::size_t(n) < courses->Size() ? &courses->Items()[std::size_t(n)] : nullptr;
        const std::string id = std::to_string(n++);
        // The start marker stands on the road before the lot's open side (-z).
        const Vec3 start = lot.centre + Vec3{0, 0, -(lot.size / 2 + 10)};
        // The marker stands 10 outside the lot's edge. For a lot of size 40 centred at z 100 that
        // is 100 - (20 + 10) = 70.
        GameObject* marker = RoadMarker(scene, "ParkingStart " + id, start, 0, markerPaint, {10, 4, 10});
        auto* zone = marker->AddComponent<OfferZone>();
        zone->Panel = panel;
        zone->Busy = course;
        levels->LevelsStart.push_back(marker);
        levels->LevelsStartIcon.push_back(MapIcon(scene, "ParkingIcon " + id, start.x, start.z, icon));

        // Everything at the goal hangs below this object, so the bay's numbers are relative to the
        // lot's centre, and the lines and obstacles follow the bay's own position and yaw.
        GameObject* goal = scene.CreateObject("ParkingGoal " + id);
        goal->localPosition = lot.centre;
        const json::Value* bayAt = c ? c->Find("bay") : nullptr;
        GameObject* bay = scene.CreateObject("Bay", goal);
        bay->localPosition = {Item(bayAt, 0, 0), 0, Item(bayAt, 1, 10)};
        bay->localRotation = Quat::Euler(0, Item(bayAt, 2, 0), 0);
        auto* box = bay->AddComponent<Collider>();
        box->isTrigger = true;
        // The box is 2 high and its centre is raised by 1, so it starts at ground level.
        box->size = {3.0f, 2, 6.0f};
        box->center = {0, 1, 0};
        // The painted lines of the bay.
        for (float x : {-1.55f, 1.55f}) {
            GameObject* line = scene.CreateObject("Line", bay);
            // Each line is centred 0.03 up and is 0.02 thick, which keeps its underside just above
            // the ground so the two surfaces do not flicker.
            line->localPosition = {x, 0.03f, 0};
            auto* r = line->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Box;
            r->mesh.size = {0.15f, 0.02f, 6};
            r->materials.push_back(bayPaint);
        }
        GameObject* end = scene.CreateObject("Line", bay);
        // Closes the bay at +z only, leaving the -z side open for driving in. The width of 3.25 is
        // twice 1.55 plus one line's 0.15, so it meets the outer edges of the side lines.
        end->localPosition = {0, 0.03f, 3};
        auto* er = end->AddComponent<MeshRenderer>();
        er->mesh.kind = MeshKind::Box;
        er->mesh.size = {3.25f, 0.02f, 0.15f};
        er->materials.push_back(bayPaint);

        GameObject* obstacles = scene.CreateObject("Obstacles", bay);
        // The collider is given the same size as the drawn box, so what the player sees is what
        // the car hits. The height in at should be half the box's height for it to stand on the
        // ground.
        auto solid = [&](const char* name, Vec3 size, Vec3 at, const MaterialPtr& paint) {
            GameObject* o = scene.CreateObject(name, obstacles);
            o->localPosition = at;
            o->tag = "Obstacle";
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Box;
            r->mesh.size = size;
            r->materials.push_back(paint);
            auto* col = o->AddComponent<Collider>();
            col->size = size;
        };
        // Parked cars either side of the bay, cones along the way in.
        solid("ParkedCar", {1.9f, 1.4f, 4.3f}, {-3.4f, 0.7f, 0.2f}, parkedPaint);
        // With centres 3.4 out and a width of 1.9, the inner sides of the parked cars are 2.45
        // from the middle, against 1.5 for the bay's trigger. That leaves 0.95 on either side.
        solid("ParkedCar", {1.9f, 1.4f, 4.3f}, {3.4f, 0.7f, -0.2f}, parkedPaint);
        // Four pairs of cones at z -4.5, -7.5, -10.5 and -13.5 form a lane towards the open end,
        // about 4.85 wide between their inner faces.
        for (int k = 0; k < 4; ++k)
            for (float x : {-2.6f, 2.6f}) solid("Cone", {0.35f, 0.7f, 0.35f}, {x, 0.35f, -4.5f - 3.0f * float(k)}, conePaint);
        levels->LevelsEnd.push_back(goal);
        judge->timeLimits.push_back(Number(c, "time", 60));
    }
}

} // namespace sg

namespace sg {

namespace {

/// An opponent's measures, as its handling was tuned: the body box the kit collides, its wheels.
constexpr Vec3 kOpponentBody{1.8f, 0.7f, 4.3f};
// A centre at 0.7 and a height of 0.7 put the collided body between 0.35 and 1.05 above the car's
// origin.
constexpr Vec3 kOpponentBodyCentre{0, 0.7f, 0};
constexpr float kOpponentTrack = 1.56f, kOpponentWheelbase = 2.6f;

// One race with all its values copied out of the data, so it stays valid after the document is
// gone. Grid, gates and line are all in world coordinates; the prefab turns the gates into
// positions relative to the grid.
struct RacePlan {
    // Also the key of the race: the prefab is registered under it and the start zone asks for its
    // course by it.
    std::string name;
    std::string caption;
    Vec3 zone;          ///< start zone in the city
    float zoneYaw = 0;
    Vec3 grid;          ///< where the course stands: the start line, facing the race
    float gridYaw = 0;
    Vec3 half;          ///< the halfway gate, world
    float halfYaw = 0;
    Vec3 finish;        ///< the finish line, world
    float finishYaw = 0;
    std::vector<Vec3> line;
    int opponents = 1;
    // How many opponent cars are built; reading raises it to at least the number of opponents.
    int candidates = 2;
    float opponentKmh = 150;
    float opponentTorque = 260;
};

// Takes only x and z from the array. A third entry is the yaw, which callers read separately.
Vec3 Point(const json::Value* v, float y = 0) { return {Item(v, 0, 0), y, Item(v, 1, 0)}; }

// Used both for the city's start zones and for the race prefabs, so both sides apply the same
// defaults and drop the same races. That keeps every start zone matched with a prefab when they
// read the same data.
std::vector<RacePlan> ReadRaces(const json::Value* root)
{
    std::vector<RacePlan> out;
    const json::Value* races = List(root, "races");
    if (!races) return out;
    for (const json::Value& r : races->Items()) {
        RacePlan p;
        const json::Value* name = r.Find("name");
        const json::Value* caption = r.Find("caption");
        p.name = name ? name->AsString() : "Race";
        p.caption = caption ? caption->AsString() : p.name;
        p.zone = Point(r.Find("zone"));
        p.zoneYaw = Item(r.Find("zone"), 2, 0);
        p.grid = Point(r.Find("grid"));
        p.gridYaw = Item(r.Find("grid"), 2, 0);
        p.half = Point(r.Find("half"));
        p.halfYaw = Item(r.Find("half"), 2, 0);
        p.finish = Point(r.Find("finish"));
        p.finishYaw = Item(r.Find("finish"), 2, 0);
        if (const json::Value* line = List(&r, "line"))
            for (const json::Value& pt : line->Items()) p.line.push_back(Point(&pt));
        p.opponents = int(Number(&r, "opponents", 1));
        // With 3 opponents and no candidates given, the default of 2 is raised to 3, so there are
        // never fewer cars than racers.
        p.candidates = std::max(p.opponents, int(Number(&r, "candidates", 2)));
        p.opponentKmh = Number(&r, "opponentKmh", 150);
        p.opponentTorque = Number(&r, "opponentTorque", 260);
        // A line needs two points to have a direction, so a race with fewer is left out.
        if (p.line.size() >= 2) out.push_back(std::move(p));
    }
    return out;
}

// Draws any mesh kind, not only boxes, and adds no collider. Callers that want something solid add
// their own.
GameObject* Box(Scene& scene, const char* name, GameObject* parent, MeshKind kind, Vec3 size, Vec3 at, const MaterialPtr& paint)
{
    GameObject* o = scene.CreateObject(name, parent);
    o->localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.kind = kind;
    r->mesh.size = size;
    r->materials.push_back(paint);
    return o;
}

/// A gate across the road: a trigger with an arch over it.
GameObject* Gate(Scene& scene, const char* name, GameObject* parent, Vec3 local, float yawLocal, const MaterialPtr& paint)
{
    // Makes only the shape and the trigger; the caller adds the EndLine that reacts to it. The yaw
    // is relative to the parent.
    GameObject* g = scene.CreateObject(name, parent);
    g->localPosition = local;
    g->localRotation = Quat::Euler(0, yawLocal, 0);
    auto* c = g->AddComponent<Collider>();
    c->isTrigger = true;
    // Slightly wider than the arch, whose posts stand at 7.5 on either side, so a car passing
    // between them cannot miss the trigger. The banner's lower edge is at 5.1, above the trigger's
    // top at 4.
    c->size = {16, 4, 2};
    c->center = {0, 2, 0};
    Box(scene, "Banner", g, MeshKind::Box, {15, 0.8f, 0.3f}, {0, 5.5f, 0}, paint);
    for (float x : {-7.5f, 7.5f}) Box(scene, "Post", g, MeshKind::Cylinder, {0.3f, 5.5f, 0.3f}, {x, 2.75f, 0}, paint);
    return g;
}

/// An opponent on the car-controller kit, its body tagged "AiPlayer", wearing a generated look
/// made to its measures (none when the roster could not be read).
GameObject* Opponent(Scene& scene, GameObject* parent, const std::string& name, Vec3 local, const MaterialPtr& paint,
                     const RacerLook* look, float kmh, float torque)
{
    GameObject* car = scene.CreateObject(name, parent);
    car->localPosition = local;
    car->AddComponent<Rigidbody>();
    GameObject* body = scene.CreateObject("Body", car);
    body->localPosition = kOpponentBodyCentre;
    // The tag goes on the body because that object carries the collider, and a trigger such as
    // OfferZone reads the tag of the collider it meets.
    body->tag = "AiPlayer";
    auto* col = body->AddComponent<Collider>();
    col->size = kOpponentBody;
    const float wx = kOpponentTrack / 2, wz = kOpponentWheelbase / 2;
    const Vec3 wheels[4] = {{-wx, 0.36f, wz}, {wx, 0.36f, wz}, {-wx, 0.36f, -wz}, {wx, 0.36f, -wz}};
    // The positions pair with the kit's wheel names by index, so both must keep one order: the +z
    // pair first, with -x before +x in each pair. Half the track and wheelbase put the wheels at
    // 0.78 and 1.3.
    for (int i = 0; i < 4; ++i) scene.CreateObject(std::string(kWheelObjectNames[i]), car)->localPosition = wheels[i];
    if (look) DressRacer(*car, *look, paint);
    auto* ai = car->AddComponent<AiCar>();
    ai->design.settings.maximumSpeed = kmh;
    ai->design.settings.maximumTorque = torque;
    ai->design.useFuelConsumption = false;
    return car;
}

} // namespace

// Lays a square of four straight roads around the world's origin, each with a solid surface and an
// outer wall. Sides 0 and 1 run along x, and 2 and 3 along z.
void BuildRing(Scene& scene, const json::Value* root)
{
    const json::Value* ring = root ? root->Find("ring") : nullptr;
    if (!ring) return;
    const float r = Number(ring, "offset", 275), width = Number(ring, "width", 14);
    auto asphalt = Paint("Ring Asphalt", Color::White());
    auto concrete = Paint("Ring Wall", {0.72f, 0.72f, 0.7f, 1});
    GameObject* holder = scene.CreateObject("RingRoad");
    // Each road reaches the outer edge of its neighbours, so the corners are filled by overlap: 2
    // * 275 + 14 = 564 by default.
    const float length = 2 * r + width;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float c = side % 2 == 0 ? -r : r;
        // The two directions lie at slightly different heights, 0.015 and 0.017, because equal
        // ones would flicker where the roads overlap at the corners.
        GameObject* road = Box(scene, "Ring Road", holder, MeshKind::RoadStrip, {width, 0, length},
                               alongX ? Vec3{0, 0.015f, c} : Vec3{c, 0.017f, 0}, asphalt);
        if (alongX) road->localRotation = Quat::Euler(0, 90, 0);
        GameObject* surface = scene.CreateObject("Surface", road);
        // The slab is 0.2 thick, so lowering it by 0.11 puts its top 0.01 under the drawn road. As
        // a child of the road it turns with it and needs no swapped sizes.
        surface->localPosition = {0, -0.11f, 0};
        surface->tag = "Road";
        surface->AddComponent<Collider>()->size = {width, 0.2f, length};
        // The outer wall keeps the race on the ring; the city wall is its inner side.
        const float out = c + (c < 0 ? -1 : 1) * (width / 2 + 1.5f);
        // The wall is not turned, so its sizes are swapped by direction instead. The extra 4
        // closes the corners: by default each wall ends at 284, level with the outer face of the
        // next one at 283.5 + 0.5.
        const Vec3 wallSize = alongX ? Vec3{length + 4, 2, 1} : Vec3{1, 2, length + 4};
        GameObject* wall = Box(scene, "Ring Wall", holder, MeshKind::Box, wallSize, alongX ? Vec3{0, 1, out} : Vec3{out, 1, 0}, concrete);
        wall->tag = "Wall";
        wall->AddComponent<Collider>()->size = wallSize;
    }
}

// Builds the city's side of the races: the manager, its panels, and a start zone with a grid for
// each race. The courses themselves come from the prefabs. With no usable race nothing is made.
void BuildRaces(Scene& scene, GameObject* hud, const json::Value* root)
{
    const std::vector<RacePlan> races = ReadRaces(root);
    if (races.empty()) return;
    auto* manager = scene.CreateObject("StreetRaceManager")->AddComponent<StreetRaceManager>();
    // Looked up once while building, so the Loadplayer has to be in the scene already.
    manager->loadplayer = scene.FindObjectOfType<Loadplayer>(true);

    GameObject* start = ui::Panel(scene, "_racePnlStart", hud, {390, 170, 500, 300});
    manager->startTitle = ui::Text(scene, "Title", start, {0, 12, 500, 44}, "Street race", 32);
    ui::Text(scene, "Text", start, {20, 64, 460, 110}, "Pass the halfway gate, then be first over the finish line. Win: 500+ money, 2 gems.", 22);
    ui::MakeButton(scene, "RaceBtn", start, {60, 200, 180, 56}, "Race", ui::kAccent)->OnClick(*manager, "StartRace");
    ui::MakeButton(scene, "CloseBtn", start, {260, 200, 180, 56}, "Close")->OnClick([start] { start->SetActive(false); });
    start->SetActive(false);
    manager->_racePnlStart = start;

    // The result card. The race's start zone tints its picture, so the picture is a light card with
    // its own rounded corners and shadow that takes the tint as its colour.
    constexpr float kShadow = 12;
    // The panel grows by the shadow's width on every side, so the visible card still lands at 390,
    // 170 with a size of 500 by 340. The picture's margin must stay equal to kShadow for this to
    // hold.
    GameObject* end = ui::Panel(scene, "_racePnlEnd", hud, {390 - kShadow, 170 - kShadow, 500 + 2 * kShadow, 340 + 2 * kShadow});
    if (auto* card = end->GetComponent<Image>()) {
        card->sprite = CardPicture("RaceCard", 500 + 2 * int(kShadow), 340 + 2 * int(kShadow), int(kShadow), 14);
        card->color = {0, 0, 1, 1};
    }
    // Shifted in by the shadow, so everything placed in it counts from the card's visible corner.
    GameObject* inside = ui::Panel(scene, "Card", end, {kShadow, kShadow, 500, 340}, Color::Clear());
    ui::Panel(scene, "AccentEdge", inside, {14, 0, 472, 4}, ui::kAccent);
    manager->_winTxt = &ui::Text(scene, "_winTxt", inside, {0, 12, 500, 50}, "You win!", 36)->gameObject();
    manager->_loseTxt = &ui::Text(scene, "_loseTxt", inside, {0, 12, 500, 50}, "Beaten", 36)->gameObject();
    manager->_winTxt->SetActive(false);
    manager->_loseTxt->SetActive(false);
    // One row for each thing won, with the picture the driving screen shows it by.
    const char* captions[] = {"Money", "Gems", "Experience"};
    const TexturePtr icons[] = {ui::CoinPicture("RaceMoneyIcon", 48), ui::GemPicture("RaceGemIcon", 48),
                                ui::LevelPicture("RaceXpIcon", 48)};
    // Captions, icons and values are matched by index, so a new row needs an entry in all three
    // arrays and a higher loop count.
    Label** values[] = {&manager->_rewardTxt, &manager->_rewardGem, &manager->_rewardXp};
    for (int i = 0; i < 3; ++i) {
        const std::string name(captions[i]);
        GameObject* row = ui::Panel(scene, name + "Row", inside, {40, 74 + 52.0f * float(i), 420, 44}, {0, 0, 0, 0.28f});
        ui::Icon(scene, name + "Icon", row, {10, 6, 32, 32}, icons[i]);
        ui::Text(scene, name + "Caption", row, {56, 2, 200, 40}, captions[i], 24, Label::Align::Left);
        *values[i] = ui::Text(scene, name + "Value", row, {250, 2, 156, 40}, "", 28, Label::Align::Right);
    }
    ui::MakeButton(scene, "EndRaceBtn", inside, {140, 254, 220, 60}, "Back to the city", ui::kAccent)->OnClick(*manager, "EndRace");
    end->SetActive(false);
    manager->_racePnlEnd = end;

    GameObject* countdown = ui::Panel(scene, "RaceCountdown", hud, {540, 120, 200, 120}, Color::Clear());
    manager->countdownText = ui::Text(scene, "TxtDisplay", countdown, {0, 0, 200, 120}, "", 96);
    countdown->SetActive(false);
    manager->countdownPanel = countdown;
    GameObject* place = ui::Panel(scene, "RacePosition", hud, {1095, 100, 170, 52});
    manager->positionText = ui::Text(scene, "Text", place, {0, 0, 170, 52}, "", 26);
    place->SetActive(false);
    manager->positionPanel = place;

    auto paint = Paint("Marker Race", {1, 0.25f, 0.25f, 0.5f});
    auto icon = ui::DiscPicture("RaceIcon", 16, {1, 0.25f, 0.25f, 1});
    for (const RacePlan& race : races) {
        // The prefab's gates are worked out relative to this position and yaw, so the course must
        // be spawned with exactly this pose for them to land where the data says.
        GameObject* grid = scene.CreateObject(race.name + " Grid");
        grid->localPosition = race.grid;
        grid->localRotation = Quat::Euler(0, race.gridYaw, 0);
        GameObject* zone = RoadMarker(scene, race.name + " Start", race.zone, race.zoneYaw, paint, {10, 4, 10});
        auto* drag = zone->AddComponent<StartDrag>();
        // All races share one start panel; the zone carries the course, caption and spawn point
        // that tell them apart.
        drag->_startPnl = start;
        drag->course = race.name;
        drag->caption = race.caption;
        drag->spawnAt = grid;
        MapIcon(scene, race.name + " Icon", race.zone.x, race.zone.z, icon);
    }
}

// Reads the data itself and registers one prefab for each race. If the file is missing or cannot
// be parsed, the list is empty and nothing is registered.
void RegisterRacePrefabs(Engine& engine)
{
    std::optional<json::Value> doc;
    if (auto text = engine.resources.LoadText("world.json")) doc = json::Parse(*text);
    const std::vector<RacePlan> races = ReadRaces(doc ? &*doc : nullptr);
    auto banner = Paint("Race Banner", {0.95f, 0.95f, 0.95f, 1});
    auto finishPaint = Paint("Finish Banner", {0.1f, 0.1f, 0.1f, 1});
    auto red = Paint("Lamp Red", {1, 0.1f, 0.05f, 1});
    auto green = Paint("Lamp Green", {0.1f, 1, 0.2f, 1});
    const MaterialPtr opponentPaints[] = {Paint("Opponent Yellow", {0.95f, 0.75f, 0.1f, 1}), Paint("Opponent Green", {0.1f, 0.6f, 0.3f, 1}),
                                          Paint("Opponent Purple", {0.5f, 0.2f, 0.7f, 1})};
    for (const MaterialPtr& paint : opponentPaints) paint->SetFloat("_Metallic", 0.4f);
    // A sports car, a coupe and another sports car, made once for every race.
    std::vector<std::shared_ptr<const RacerLook>> looks;
    const std::vector<CarSpec> roster = LoadRoster(engine.resources);
    // PickModels gives out pointers to specs, so the roster is held in a local that outlives this
    // loop.
    for (const CarSpec* model : PickModels(roster, {BodyStyle::Sports, BodyStyle::Coupe, BodyStyle::Sports}))
        looks.push_back(MakeRacerLook(*model, kOpponentBody, kOpponentBodyCentre, kOpponentTrack, kOpponentWheelbase, 0.34f));
    for (const RacePlan& race : races) {
        // Everything is captured by value, including the race behind the reference, because the
        // prefab is built long after this function has returned. The copied list also keeps the
        // looks alive while raw pointers to them are handed on.
        engine.resources.RegisterPrefab(race.name, [=](GameObject& root) {
            Scene& scene = root.GetScene();
            // Undoing the grid's yaw turns world offsets into the course's own axes. With a grid
            // yaw of 90, a finish 200 further along world x ends up 200 straight ahead on local z.
            const Quat toLocal = Quat::Euler(0, -race.gridYaw, 0);
            auto local = [&](Vec3 world) { return toLocal * (world - race.grid); };
            auto* course = root.AddComponent<StreetDragRace>();
            course->opponentsPerRace = race.opponents;
            course->opponentKmh = race.opponentKmh;
            // The line stays in world coordinates, unlike the gates, which are children of the
            // course.
            course->line = race.line;
            GameObject* slot = scene.CreateObject("_playerPosition", &root);
            slot->localPosition = {-3, 0.3f, 0};
            course->_playerPosition = slot;
            // Candidates: beside the player, then behind on both lanes.
            const Vec3 places[] = {{3, 0.3f, 0}, {-3, 0.3f, -9}, {3, 0.3f, -9}};
            // Each lane must equal the x of the place with the same index, so that a car's offset
            // agrees with where it starts.
            const float lanes[] = {3, -3, 3};
            // The limit of 3 is the length of the places, lanes and paints arrays; a higher
            // candidate count in the data is cut off here.
            for (int i = 0; i < race.candidates && i < 3; ++i) {
                // With one opponent every candidate waits in the lane beside the player.
                const int place = race.opponents == 1 ? 0 : i;
                // The car itself may go 10 faster than the speed given to the course: 150 in the
                // data becomes 160 here. If there are fewer looks than cars, the rest get null and
                // stay undressed.
                course->_playerAi.push_back(Opponent(scene, &root, "Opponent " + std::to_string(i), places[place],
                                                     opponentPaints[i], std::size_t(i) < looks.size() ? looks[std::size_t(i)].get() : nullptr,
                                                     race.opponentKmh + 10, race.opponentTorque));
                // Pushed in step with _playerAi, so an index means the same car in both lists.
                course->laneOffsets.push_back(lanes[place]);
            }
            // The start lights on a gantry over the grid.
            GameObject* gantry = Box(scene, "Gantry", &root, MeshKind::Box, {16, 0.6f, 0.6f}, {0, 6, 6}, banner);
            // The lamps hang below the gantry and count from it: at 6 up and 6 ahead of the grid,
            // they end up 5.1 high and 5.6 ahead, on the side facing the cars.
            course->_red1 = Box(scene, "_red1", gantry, MeshKind::Sphere, {0.9f, 0.9f, 0.9f}, {-1.5f, -0.9f, -0.4f}, red);
            course->_red2 = Box(scene, "_red2", gantry, MeshKind::Sphere, {0.9f, 0.9f, 0.9f}, {0, -0.9f, -0.4f}, red);
            course->_green = Box(scene, "_green", gantry, MeshKind::Sphere, {0.9f, 0.9f, 0.9f}, {1.5f, -0.9f, -0.4f}, green);
            GameObject* beep = scene.CreateObject("_countDownSound", &root);
            beep->AddComponent<AudioSource>()->clip = ui::Sound("Beep", 0.2f);
            course->_countDownSound = beep;

            // Built before the halfway gate, which needs pointers to both this object and its
            // EndLine.
            GameObject* finish = Gate(scene, "FinishLine", &root, local(race.finish), race.finishYaw - race.gridYaw, finishPaint);
            auto* finishLine = finish->AddComponent<EndLine>();
            finishLine->streetDragRace = course;
            GameObject* half = Gate(scene, "HalfwayGate", &root, local(race.half), race.halfYaw - race.gridYaw, banner);
            auto* gate = half->AddComponent<EndLine>();
            gate->streetDragRace = course;
            gate->half = true;
            gate->_endLine = finish;
            gate->_endLineSc = finishLine;
            // The finish starts switched off, so crossing it early counts for nothing; the halfway
            // gate holds the reference needed to switch it on.
            finish->SetActive(false);
        });
    }
}

} // namespace sg
