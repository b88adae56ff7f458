// The world's modes: drift missions, parking levels and street races, with their markers, panels
// and courses, from assets/world.json.

#include <string>

#include "core/wallet.h"
#include "modes/drift_mission.h"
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

} // namespace sg
