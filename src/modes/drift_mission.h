#pragma once
// Drift missions: earn a target of banked drift money within a time limit. One mission is drawn
// when the scene starts; the offer panel shows its target, time and reward; when the time is up
// the finish panel's button settles it: the reward and 150 experience, or 100 money for trying.

#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class DriftCountDown;
class Label;
class Wallet;

class DriftMission : public Component {
    SG_COMPONENT(DriftMission)
public:
    static constexpr int kWinXp = 150;
    static constexpr int kConsolation = 100;

    /// Cleared when a mission starts.
    Label* TimerObj = nullptr;
    /// The running mission (holds the DriftCountDown).
    GameObject* DriftMissionObj = nullptr;
    /// Per mission: seconds allowed, target points, money reward.
    std::vector<float> Timer;
    std::vector<float> DriftP;
    std::vector<int> DriftMoney;
    /// Hidden when the mission is settled.
    GameObject* EndPanel = nullptr;
    /// Target points.
    Label* Point = nullptr;
    Label* _target = nullptr;
    /// Number of the current mission.
    int Levels = 0;
    /// Result panel, offer panel and the result captions.
    GameObject* FinishPanel = nullptr;
    GameObject* StartPanel = nullptr;
    GameObject* WinLevel = nullptr;
    GameObject* LoseLevel = nullptr;
    /// Money reward on the offer and result panels.
    Label* priceS = nullptr;
    Label* PriceE = nullptr;
    /// Seconds allowed.
    Label* Time = nullptr;
    /// The scene's wallet.
    Ref<Wallet> PriceTXT;

    /// Starts the current mission.
    void StartLevel();
    /// Fills the offer texts.
    void PriceSt();
    /// Settles the mission from the result panel.
    void EndBtn();
    /// Pays.
    void FinishLevel();
    /// Hides the mission object, both captions, the result panel and EndPanel.
    void KillAll();
    /// Refreshes the on-screen wallet.
    void MoneyUp();
    /// Closes the result panel; after a win the next mission is offered.
    void CloseResult();
    /// Number of missions.
    int Count() const { return int(DriftP.size()); }

    void Start() override;
    void Describe(Describer& d) override;

private:
    bool Reached() const;
    DriftCountDown* Countdown() const;
    bool m_won = false;
};

class DriftManager;

class DriftCountDown : public Component {
    SG_COMPONENT(DriftCountDown)
public:
    /// Seconds left.
    float CurrentTime = 0;
    /// The countdown label.
    Label* Timer = nullptr;
    /// The result panel, shown once the time is up.
    GameObject* FinishPanel = nullptr;
    /// The object holding the scene's drift scorer.
    GameObject* DriftScript = nullptr;
    /// The live points: the scorer's banked drift money, less what earlier wins of this visit used.
    float DriftPoint = 0;
    /// Drift money of this visit that earlier won missions have already been paid for.
    float spentPoints = 0;

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
