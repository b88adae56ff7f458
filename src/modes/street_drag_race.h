#pragma once
// A race course: its opponent (or opponents) on the racing-AI kit, the light countdown, the
// halfway gate and the finish line, and the result with its rewards.

#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Label;
class StreetDragRace;
class Wallet;

class StreetDragRace : public Component {
    SG_COMPONENT(StreetDragRace)
public:
    /// Gems of a win; the money and experience of a win are drawn per race.
    static constexpr int kWinGems = 2;
    /// The brake is held after the race while faster than this, km/h.
    static constexpr float kEndBrakeKmh = 2;

    /// The player's finishing position: 1 plus every opponent across the finish line first.
    int _playerPos = 1;
    /// Candidate opponents; `opponentsPerRace` of them race.
    std::vector<GameObject*> _playerAi;
    int opponentsPerRace = 1;
    /// Grid position and heading of the player's car.
    GameObject* _playerPosition = nullptr;
    /// Money, experience and gems of this race.
    int _reward = 0;
    int _rewardXp = 0;
    int _rewardGem = 0;
    /// Countdown sound and start lights.
    GameObject* _countDownSound = nullptr;
    GameObject* _red1 = nullptr;
    GameObject* _red2 = nullptr;
    GameObject* _green = nullptr;
    /// Countdown seconds.
    float timeValue = 4;
    /// Countdown number and its display.
    Label* TxtDisplay = nullptr;
    GameObject* _countDown = nullptr;
    /// The scene's wallet.
    Ref<Wallet> PriceTXT;
    /// Countdown pending; race ended.
    bool _start = false;
    bool _end = false;
    /// The racing line of the opponents (world positions after the course is placed), per lane.
    std::vector<Vec3> line;
    std::vector<float> laneOffsets;
    /// Top speed the opponents' drivers allow themselves, km/h.
    float opponentKmh = 150;
    /// The player's place while racing, by how far along the line each car is; shown on the
    /// driving screen from the green light to the finish.
    int livePosition = 1;

    /// Releases all cars.
    void startRace();
    /// The player crossed the finish line: result and rewards.
    void EndRace();
    /// Writes the three reward texts.
    void Lose();
    /// Refreshes the wallet and level displays.
    void Checking();

    void Start() override;
    void Update() override;
    /// The opponents went into the world; they go with the course.
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    Routine Countdown();
    void Pay(int money, int gems, int xp, bool won);
    /// Metres along the line of a car at `at`; `segment` follows the car from one call to the
    /// next, so a lap whose end runs over its start is told apart.
    float Along(const Vec3& at, std::size_t& segment) const;
    void ShowPosition();
    std::vector<Ref<GameObject>> m_opponents;
    std::vector<float> m_lineStart;          ///< metres along the line where each segment starts
    std::vector<std::size_t> m_segments;     ///< the player's, then each opponent's
    bool m_racing = false;
};

/// The halfway gate and the finish line of a course.
class EndLine : public Component {
    SG_COMPONENT(EndLine)
public:
    /// The course.
    StreetDragRace* streetDragRace = nullptr;
    /// This is the halfway gate.
    bool half = false;
    /// Opponents passing this halfway gate do not open the finish line.
    bool _nxt = false;
    /// On the finish line: the player has passed the halfway gate.
    bool _player = false;
    /// The finish line the gate shows, and its EndLine.
    GameObject* _endLine = nullptr;
    EndLine* _endLineSc = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
