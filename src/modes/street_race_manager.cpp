/*
 * Takes the player from a start zone to the grid of a spawned course. StartDrag first writes its
 * course, spawn point and zone object into StreetRaceManager and opens the start panel; StartRace
 * then works from those fields. Once the course stands, setPos moves the car to its grid, and the
 * course's StreetDragRace runs the race and fills the manager's panels. EndRace reloads the scene
 * afterwards.
 */
#include "modes/street_race_manager.h"

#include "core/level_xp.h"
#include "garage/loadplayer.h"
#include "core/wallet.h"
#include "modes/street_drag_race.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace sg {

namespace {
void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

VehicleController* Player(const Component& c)
{
    VehicleKit* kit = c.Kits().vehicles;
    return kit ? kit->PlayerVehicle() : nullptr;
}
} // namespace

void StreetRaceManager::StartRace()
{
    // One race at a time: a second press while the course stands starts nothing.
    if (raceCourseObject || _raceCourse.empty()) return;
    // Frozen before the spawn and held until StreetDragRace::startRace lets go; with no course
    // nothing would do that, so the failure branch below unfreezes the car itself.
    if (VehicleController* car = Player(*this)) car->SetFrozen(true);
    const Vec3 at = _spawnRace ? _spawnRace->Position() : Vec3{};
    const Quat facing = _spawnRace ? _spawnRace->Rotation() : Quat{};
    GameObject* course = Spawn(_raceCourse, at, facing);
    if (!course) {
        LogWarning("races", "no race course " + _raceCourse);
        if (VehicleController* car = Player(*this)) car->SetFrozen(false);
        return;
    }
    Show(_racePnlStart, false);
    Show(_racePnlEnd, false);
    Show(_startRacePos, false);
    // The controls come back with the green light.
    Show(_playerController, false);
    raceCourseObject = course;
    // Both placings fall within the default four-second countdown, before the green light. The
    // second repeats the first and also covers a course or car that was not ready at 0.6 s.
    Invoke("setPos", kFirstPlacing);
    Invoke("setPos", kSecondPlacing);
}

void StreetRaceManager::Find()
{
    // The qualifier is needed because this class's own Find() hides the base lookup. The spawned
    // copy is sought under the asset name plus "(Clone)".
    if (!raceCourseObject && !_raceCourse.empty()) raceCourseObject = Component::Find(_raceCourse + "(Clone)");
}

void StreetRaceManager::setPos()
{
    Find();
    StreetDragRace* race = raceCourseObject ? raceCourseObject->GetComponent<StreetDragRace>() : nullptr;
    VehicleController* car = Player(*this);
    if (!race || !race->_playerPosition || !car) return;
    car->Teleport(race->_playerPosition->Position(), race->_playerPosition->Rotation());
}

void StreetRaceManager::EnterCollider()
{
    Show(_racePnlStart, true);
    if (Image* image = _racePnlEnd ? _racePnlEnd->GetComponent<Image>() : nullptr) image->color = {0, 0, 1, 1};
}

void StreetRaceManager::EndRace()
{
    // Uses the active scene's own index, so whichever scene holds the race is loaded again.
    Scenes().LoadScene(Scenes().ActiveBuildIndex());
    Checking();
}

void StreetRaceManager::Checking()
{
    if (auto* wallet = FindObjectOfType<Wallet>()) wallet->RefreshData();
    if (auto* level = FindObjectOfType<LevelXp>()) level->Refresh();
}

void StreetRaceManager::Describe(Describer& d)
{
    SG_FIELD(d, loadplayer);
    SG_FIELD(d, _winTxt);
    SG_FIELD(d, _loseTxt);
    SG_FIELD(d, _racePnlEnd);
    SG_FIELD(d, _racePnlStart);
    SG_FIELD(d, _rewardTxt);
    SG_FIELD(d, _rewardGem);
    SG_FIELD(d, _rewardXp);
    SG_FIELD(d, _spawnRace);
    SG_FIELD(d, _raceCourse);
    SG_FIELD(d, positionPanel);
    SG_FIELD(d, positionText);
    SG_FIELD(d, startTitle);
    d.Computed("raceCourseObject", [this] { return FieldValue(raceCourseObject.get()); });
    SG_FIELD(d, _playerController);
    SG_FIELD(d, _startRacePos);
    SG_OP(d, StartRace);
    SG_OP(d, setPos);
    SG_OP(d, Find);
    SG_OP(d, EnterCollider);
    SG_OP(d, EndRace);
    SG_OP(d, Checking);
}

void StartDrag::OnTriggerEnter(Collider& other)
{
    if (other.Tag() != "Player") return;
    if (auto* manager = FindObjectOfType<StreetRaceManager>()) {
        manager->_raceCourse = course;
        manager->_spawnRace = spawnAt;
        manager->_startRacePos = &gameObject();
        // A zone with an empty caption leaves the title as it was.
        if (manager->startTitle && !caption.empty()) manager->startTitle->SetText(caption);
        manager->EnterCollider();
    }
    if (_startPnl) _startPnl->SetActive(true);
}

// Only the panel closes; the manager keeps this zone's course and spawn point until another zone
// replaces them.
void StartDrag::OnTriggerExit(Collider& other)
{
    if (other.Tag() == "Player" && _startPnl) _startPnl->SetActive(false);
}

void StartDrag::Describe(Describer& d)
{
    SG_FIELD(d, _startPnl);
    SG_FIELD(d, course);
    SG_FIELD(d, caption);
    SG_FIELD(d, spawnAt);
}

} // namespace sg
