// The world's modes: drift missions, parking levels and street races, with their markers, panels
// and courses, from assets/world.json.

#include <string>

#include "core/wallet.h"
#include "modes/drift_mission.h"
#include "modes/levels_parking.h"
#include "modes/parking_course.h"
#include "modes/parkings_levels.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "scenes/ui_builders.h"
#include "scenes/world_parts.h"
#include "world/drift_manager.h"

namespace sg {

namespace {

MaterialPtr Paint(std::string name, Color color)
{
    auto m = std::make_shared<Material>(std::move(name));
    m->SetMainColor(color);
    return m;
}

float Number(const json::Value* v, std::string_view name, float def)
{
    const json::Value* f = v ? v->Find(name) : nullptr;
    return f ? float(f->AsNumber(def)) : def;
}

float Item(const json::Value* list, std::size_t i, float def)
{
    return list && list->GetType() == json::Type::Array && i < list->Size() ? float(list->Items()[i].AsNumber(def)) : def;
}

const json::Value* List(const json::Value* v, std::string_view name)
{
    const json::Value* f = v ? v->Find(name) : nullptr;
    return f && f->GetType() == json::Type::Array ? f : nullptr;
}

/// Shows a panel while the player's car is in the zone.
class OfferZone : public Component {
    SG_COMPONENT(OfferZone)
public:
    GameObject* Panel = nullptr;
    /// While this is shown (a mode running) the offer stays closed.
    GameObject* Busy = nullptr;
    void OnTriggerEnter(Collider& other) override
    {
        if (other.Tag() == "Player" && Panel && !(Busy && Busy->ActiveSelf())) Panel->SetActive(true);
    }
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

} // namespace

GameObject* RoadMarker(Scene& scene, const std::string& name, Vec3 at, float yaw, const MaterialPtr& paint, Vec3 zone)
{
    GameObject* m = scene.CreateObject(name);
    m->localPosition = at;
    m->localRotation = Quat::Euler(0, yaw, 0);
    auto* r = m->AddComponent<MeshRenderer>();
    r->mesh.kind = MeshKind::Cylinder;
    r->mesh.size = {7, 0.3f, 7};
    r->materials.push_back(paint);
    auto* c = m->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = zone;
    c->center = {0, zone.y / 2, 0};
    return m;
}

void BuildDriftMissions(Scene& scene, GameObject* hud, const json::Value* root, Wallet* wallet)
{
    const json::Value* plan = root ? root->Find("driftMissions") : nullptr;
    const json::Value* missions = List(plan, "missions");
    if (!missions) return;
    auto* mission = scene.CreateObject("DriftMission")->AddComponent<DriftMission>();
    mission->PriceTXT = wallet;
    for (const json::Value& m : missions->Items()) {
        mission->Timer.push_back(Number(&m, "time", 60));
        mission->DriftP.push_back(Number(&m, "points", 10));
        mission->DriftMoney.push_back(int(Number(&m, "money", 500)));
    }

    GameObject* offer = ui::Panel(scene, "DriftStartPanel", hud, {390, 170, 500, 340});
    ui::Text(scene, "Title", offer, {0, 12, 500, 44}, "Drift mission", 32);
    const char* captions[] = {"Target", "Seconds", "Reward"};
    Label** values[] = {&mission->Point, &mission->Time, &mission->priceS};
    for (int i = 0; i < 3; ++i) {
        ui::Text(scene, std::string(captions[i]) + "Caption", offer, {60, 70 + 44.0f * float(i), 200, 40}, captions[i], 24, Label::Align::Left);
        *values[i] = ui::Text(scene, std::string(captions[i]) + "Value", offer, {280, 70 + 44.0f * float(i), 180, 40}, "", 24, Label::Align::Left);
    }
    ui::MakeButton(scene, "StartBtn", offer, {60, 260, 180, 56}, "Start drifting", ui::kAccent)->OnClick(*mission, "StartLevel");
    ui::MakeButton(scene, "CloseBtn", offer, {260, 260, 180, 56}, "Close")->OnClick([offer] { offer->SetActive(false); });
    offer->SetActive(false);
    mission->StartPanel = offer;

    // The running mission: seconds left and the target, under the drift score.
    GameObject* running = ui::Panel(scene, "DriftMissionObj", hud, {980, 210, 280, 90});
    ui::Text(scene, "TargetCaption", running, {10, 6, 140, 36}, "Target", 22, Label::Align::Left);
    mission->_target = ui::Text(scene, "_target", running, {150, 6, 120, 36}, "", 24, Label::Align::Left);
    ui::Text(scene, "TimeCaption", running, {10, 46, 140, 36}, "Time left", 22, Label::Align::Left);
    auto* countdown = running->AddComponent<DriftCountDown>();
    countdown->Timer = ui::Text(scene, "Timer", running, {150, 46, 120, 36}, "", 24, Label::Align::Left);
    countdown->DriftScript = scene.Find("DriftManager");
    running->SetActive(false);
    mission->DriftMissionObj = running;

    GameObject* result = ui::Panel(scene, "DriftFinishPanel", hud, {390, 170, 500, 340});
    ui::Text(scene, "Title", result, {0, 12, 500, 44}, "Time is up", 32);
    mission->WinLevel = &ui::Text(scene, "WinLevel", result, {0, 70, 500, 44}, "Target reached!", 30)->gameObject();
    mission->LoseLevel = &ui::Text(scene, "LoseLevel", result, {0, 70, 500, 44}, "Target missed: 100 for trying", 26)->gameObject();
    ui::Text(scene, "RewardCaption", result, {60, 130, 200, 40}, "Reward", 24, Label::Align::Left);
    mission->PriceE = ui::Text(scene, "PriceE", result, {280, 130, 180, 40}, "", 24, Label::Align::Left);
    GameObject* settle = ui::Panel(scene, "EndPanel", result, {0, 190, 500, 70}, Color::Clear());
    ui::MakeButton(scene, "EndBtn", settle, {150, 0, 200, 60}, "Collect", ui::kAccent)->OnClick(*mission, "EndBtn");
    ui::MakeButton(scene, "CloseBtn", result, {175, 270, 150, 56}, "Close")->OnClick(*mission, "CloseResult");
    result->SetActive(false);
    mission->FinishPanel = result;
    mission->EndPanel = settle;
    countdown->FinishPanel = result;

    const json::Value* at = plan->Find("marker");
    const Vec3 where{Item(at, 0, 0), 0, Item(at, 1, 0)};
    GameObject* marker = RoadMarker(scene, "DriftMissionMarker", where, Item(at, 2, 0), Paint("Marker Drift", {0.8f, 0.3f, 1, 0.5f}),
                                    {10, 4, 10});
    auto* zone = marker->AddComponent<OfferZone>();
    zone->Panel = offer;
    zone->Busy = running;
    MapIcon(scene, "DriftMissionIcon", where.x, where.z, ui::DiscPicture("DriftIcon", 16, {0.8f, 0.3f, 1, 1}));
}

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
    ui::MakeButton(scene, "CloseBtn", panel, {260, 200, 180, 56}, "Close")->OnClick(*levels, "SetFlase");
    panel->SetActive(false);
    levels->PanelStart = panel;

    GameObject* course = ui::Panel(scene, "ParkingObj", hud, {980, 210, 280, 90});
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
    ui::MakeButton(scene, "OkBtn", lose, {150, 170, 200, 60}, "OK")->OnClick(*levels, "LvlEnd");
    lose->SetActive(false);
    levels->PanelLose = lose;

    auto markerPaint = Paint("Marker Parking", {0.2f, 1, 0.4f, 0.5f});
    auto bayPaint = Paint("Parking Bay", {1, 1, 1, 1});
    auto conePaint = Paint("Cone", {1, 0.45f, 0.05f, 1});
    auto parkedPaint = Paint("Parked Car", {0.35f, 0.4f, 0.5f, 1});
    auto icon = ui::DiscPicture("ParkingIcon", 16, {0.2f, 1, 0.4f, 1});
    int n = 0;
    for (const Lot& lot : lots) {
        if (lot.kind != "parking") continue;
        const json::Value* c = courses && std::size_t(n) < courses->Size() ? &courses->Items()[std::size_t(n)] : nullptr;
        const std::string id = std::to_string(n++);
        // The start marker stands on the road before the lot's open side (-z).
        const Vec3 start = lot.centre + Vec3{0, 0, -(lot.size / 2 + 10)};
        GameObject* marker = RoadMarker(scene, "ParkingStart " + id, start, 0, markerPaint, {10, 4, 10});
        auto* zone = marker->AddComponent<OfferZone>();
        zone->Panel = panel;
        zone->Busy = course;
        levels->LevelsStart.push_back(marker);
        levels->LevelsStartIcon.push_back(MapIcon(scene, "ParkingIcon " + id, start.x, start.z, icon));

        GameObject* goal = scene.CreateObject("ParkingGoal " + id);
        goal->localPosition = lot.centre;
        const json::Value* bayAt = c ? c->Find("bay") : nullptr;
        GameObject* bay = scene.CreateObject("Bay", goal);
        bay->localPosition = {Item(bayAt, 0, 0), 0, Item(bayAt, 1, 10)};
        bay->localRotation = Quat::Euler(0, Item(bayAt, 2, 0), 0);
        auto* box = bay->AddComponent<Collider>();
        box->isTrigger = true;
        box->size = {3.0f, 2, 6.0f};
        box->center = {0, 1, 0};
        // The painted lines of the bay.
        for (float x : {-1.55f, 1.55f}) {
            GameObject* line = scene.CreateObject("Line", bay);
            line->localPosition = {x, 0.03f, 0};
            auto* r = line->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Box;
            r->mesh.size = {0.15f, 0.02f, 6};
            r->materials.push_back(bayPaint);
        }
        GameObject* end = scene.CreateObject("Line", bay);
        end->localPosition = {0, 0.03f, 3};
        auto* er = end->AddComponent<MeshRenderer>();
        er->mesh.kind = MeshKind::Box;
        er->mesh.size = {3.25f, 0.02f, 0.15f};
        er->materials.push_back(bayPaint);

        GameObject* obstacles = scene.CreateObject("Obstacles", bay);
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
        solid("ParkedCar", {1.9f, 1.4f, 4.3f}, {3.4f, 0.7f, -0.2f}, parkedPaint);
        for (int k = 0; k < 4; ++k)
            for (float x : {-2.6f, 2.6f}) solid("Cone", {0.35f, 0.7f, 0.35f}, {x, 0.35f, -4.5f - 3.0f * float(k)}, conePaint);
        levels->LevelsEnd.push_back(goal);
        judge->timeLimits.push_back(Number(c, "time", 60));
    }
}

} // namespace sg
