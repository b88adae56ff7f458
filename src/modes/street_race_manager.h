#pragma once
// Street races of the world: a start zone opens the race panel; starting spawns the race course
// at its place, freezes the player's car and puts it on the grid; the end panel's button reloads
// the world.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Label;
class Loadplayer;

class StreetRaceManager : public Component {
    SG_COMPONENT(StreetRaceManager)
public:
    static constexpr float kFirstPlacing = 0.6f;
    static constexpr float kSecondPlacing = 1.0f;

    /// The driving-scene loader.
    Loadplayer* loadplayer = nullptr;
    /// Result captions.
    GameObject* _winTxt = nullptr;
    GameObject* _loseTxt = nullptr;
    /// End and start panels.
    GameObject* _racePnlEnd = nullptr;
    GameObject* _racePnlStart = nullptr;
    /// Reward texts of the end panel.
    Label* _rewardTxt = nullptr;
    Label* _rewardGem = nullptr;
    Label* _rewardXp = nullptr;
    /// Where the race course is spawned.
    GameObject* _spawnRace = nullptr;
    /// The race course asset; after a start, the spawned course.
    std::string _raceCourse;
    Ref<GameObject> raceCourseObject;
    /// The player's driving controls.
    GameObject* _playerController = nullptr;
    /// The start-zone object, hidden during a race.
    GameObject* _startRacePos = nullptr;
    /// The countdown display on the driving screen that every course uses.
    GameObject* countdownPanel = nullptr;
    Label* countdownText = nullptr;
    /// The live place in the race on the driving screen ("Position 2/3").
    GameObject* positionPanel = nullptr;
    Label* positionText = nullptr;
    /// The start panel's title, the name of the race of the zone the player is in.
    Label* startTitle = nullptr;

    /// Starts the race of the start zone the player is in.
    void StartRace();
    /// Places the player's car on the course's grid.
    void setPos();
    /// Points at the spawned course.
    void Find();
    /// Shows the start panel and tints the end panel blue.
    void EnterCollider();
    /// Reloads the world.
    void EndRace();
    /// Refreshes the wallet and the level displays.
    void Checking();

    void Describe(Describer& d) override;
};

/// A race's start zone: the player's car driving in opens the start panel, and the zone tells the
/// manager which course it starts and where.
class StartDrag : public Component {
    SG_COMPONENT(StartDrag)
public:
    /// The start panel.
    GameObject* _startPnl = nullptr;
    /// The course asset, its name on the start panel, and its place.
    std::string course;
    std::string caption;
    GameObject* spawnAt = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
