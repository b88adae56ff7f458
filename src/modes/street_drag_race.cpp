/*
 * Runs one race from the draw of opponents to the payout. Start picks the cars, draws the winner's
 * reward and measures the line; the first Update then launches Countdown, which ends in startRace
 * releasing the cars. From there Update ranks the cars by distance along the line, while EndLine
 * triggers count opponents into _playerPos and call EndRace when the player finishes. EndRace sets
 * _end, which fixes the place and starts the braking, and Pay hands out the reward and fills the
 * end panel through StreetRaceManager.
 */
#include "modes/street_drag_race.h"

#include <cmath>
#include <string>

#include "core/level_xp.h"
#include "core/wallet.h"
#include "modes/street_race_manager.h"
#include "platform/engine.h"
#include "platform/kits/racing_ai.h"
#include "platform/kits/random.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace sg {

namespace {
constexpr float kLoseTextsAgain = 0.2f;

void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

// Without a random kit the lowest value comes out, so the first candidates race and a win pays 500
// money and 100 experience.
int Draw(Random* random, int min, int maxExclusive) { return random ? random->Range(min, maxExclusive) : min; }
} // namespace

void StreetDragRace::Start()
{
    Random* random = Kits().random;
    // Opponents drawn without repeats; the others stay home.
    for (GameObject* o : _playerAi) m_opponents.emplace_back(o);
    // The copy shrinks with each pick while _playerAi keeps its order, because lane offsets and
    // m_segments are matched to cars by their index there.
    std::vector<GameObject*> pool = _playerAi;
    for (GameObject* o : pool) Show(o, false);
    for (int i = 0; i < opponentsPerRace && !pool.empty(); ++i) {
        const int pick = Draw(random, 0, int(pool.size()));
        Show(pool[std::size_t(pick)], true);
        pool.erase(pool.begin() + pick);
    }
    // The upper bound is exclusive: a win pays 500 to 599 money and 100 to 399 experience.
    _reward = Draw(random, 500, 600);
    _rewardXp = Draw(random, 100, 400);
    _rewardGem = kWinGems;
    PriceTXT = FindObjectOfType<Wallet>();
    if (auto* manager = FindObjectOfType<StreetRaceManager>()) {
        if (!_countDown) _countDown = manager->countdownPanel;
        if (!TxtDisplay) TxtDisplay = manager->countdownText;
    }
    if (RacingAi* ai = Kits().racingAi) {
        for (std::size_t i = 0; i < _playerAi.size(); ++i) {
            GameObject* car = _playerAi[i];
            if (!car) continue;
            const float offset = i < laneOffsets.size() ? laneOffsets[i] : 0;
            // Each opponent keeps to its own lane beside the line.
            ai->SetRacingLine(*car, LaneBeside(line, offset), opponentKmh);
            ai->SetAiInputEnabled(*car, false);
        }
    }
    float metres = 0;
    // There is one entry fewer than there are points: points 100 m and then 150 m apart give {0,
    // 100}. Fewer than two points leave it empty, and Along then answers 0.
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        m_lineStart.push_back(metres);
        metres += (line[k + 1] - line[k]).Length();
    }
    // Slot 0 is the player and slot i + 1 is _playerAi[i], hidden candidates included.
    m_segments.assign(1 + _playerAi.size(), 0);
    _start = true;
    Show(_red1, false);
    Show(_red2, false);
    Show(_green, false);
    Show(_countDown, true);
}

void StreetDragRace::OnDestroy()
{
    for (const Ref<GameObject>& car : m_opponents)
        if (GameObject* live = car.get(); live && !live->IsDestroyed()) Destroy(live);
}

void StreetDragRace::Update()
{
    if (_start) {
        _start = false;
        StartRoutine(Countdown(), "Countdown");
    }
    if (m_racing) ShowPosition();
    if (_end) {
        VehicleKit* kit = Kits().vehicles;
        VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
        // Written again on each frame, so the brake is let go once the car is down to 2 km/h.
        if (car) kit->SetBrakeButtonHeld(car->SpeedKmh() > kEndBrakeKmh);
    }
}

// With the default 4 the display runs 4, 3, 2, 1, a second each; the first red light comes on
// after two seconds, the second after three and the green after four. The lights compare for
// equality, so timeValue has to start as a whole number.
Routine StreetDragRace::Countdown()
{
    while (timeValue > 0) {
        if (TxtDisplay) TxtDisplay->SetText(std::to_string(int(timeValue)));
        co_await WaitSeconds(1);
        timeValue -= 1;
        if (AudioSource* beep = _countDownSound ? _countDownSound->GetComponent<AudioSource>() : nullptr) beep->Play();
        if (timeValue == 2) Show(_red1, true);
        if (timeValue == 1) Show(_red2, true);
    }
    if (auto* manager = FindObjectOfType<StreetRaceManager>()) Show(manager->_playerController, true);
    Show(_green, true);
    Show(_countDown, false);
    if (TxtDisplay) TxtDisplay->SetText("");
    startRace();
}

void StreetDragRace::startRace()
{
    RacingAi* ai = Kits().racingAi;
    for (GameObject* car : _playerAi)
        if (car && ai) ai->SetAiInputEnabled(*car, true);
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* car = kit ? kit->PlayerVehicle() : nullptr) car->SetFrozen(false);
    if (ai) ai->StartRace();
    m_racing = true;
}

// Projects the car onto its current segment, ignoring height, and moves `segment` forward once the
// car is past that segment's end; it never moves back. Halfway along a 50 m segment that starts at
// 100 m gives 125.
float StreetDragRace::Along(const Vec3& at, std::size_t& segment) const
{
    if (m_lineStart.empty()) return 0;
    auto share = [&](std::size_t k) {
        Vec3 a = line[k], b = line[k + 1], p = at;
        a.y = b.y = p.y = 0;
        const Vec3 ab = b - a;
        const float length2 = ab.Dot(ab);
        return length2 > 1e-6f ? (p - a).Dot(ab) / length2 : 0.0f;
    };
    while (segment + 1 < m_lineStart.size() && share(segment) >= 1) ++segment;
    const float t = share(segment);
    // Behind the start a car counts below zero; past the last point it keeps counting.
    const float clamped = segment == 0 ? std::min(t, 1.0f) : std::max(t, 0.0f);
    return m_lineStart[segment] + clamped * (line[segment + 1] - line[segment]).Length();
}

void StreetDragRace::ShowPosition()
{
    auto* manager = FindObjectOfType<StreetRaceManager>();
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    if (!player || !player->Object()) return;
    const float mine = Along(player->Object()->Position(), m_segments[0]);
    int place = 1, cars = 1;
    for (std::size_t i = 0; i < _playerAi.size(); ++i) {
        GameObject* car = _playerAi[i];
        if (!car || !car->ActiveSelf()) continue;
        ++cars;
        // Only cars strictly ahead count, so a tie favours the player. Opponents at 80 m and 120 m
        // against the player's 100 m give place 2 of 3.
        if (Along(car->Position(), m_segments[i + 1]) > mine) ++place;
    }
    // Over the line the place is the finishing one.
    livePosition = _end ? _playerPos : place;
    if (!manager) return;
    Show(manager->positionPanel, !_end);
    if (manager->positionText)
        manager->positionText->SetText("Position " + std::to_string(livePosition) + "/" + std::to_string(cars));
}

void StreetDragRace::EndRace()
{
    // The result is given once.
    if (_end) return;
    // Set before paying: from here EndLine leaves _playerPos alone and ShowPosition hides its
    // panel.
    _end = true;
    // Only a win uses the amounts drawn in Start; other places replace them with fixed ones.
    if (_playerPos <= 1) Pay(_reward, _rewardGem, _rewardXp, true);
    else if (_playerPos == 2) Pay(300, 1, 150, false);
    else Pay(200, 0, 100, false);
}

void StreetDragRace::Pay(int money, int gems, int xp, bool won)
{
    auto* manager = FindObjectOfType<StreetRaceManager>();
    if (manager) {
        Show(manager->_racePnlEnd, true);
        Show(won ? manager->_winTxt : manager->_loseTxt, true);
    }
    // Lose prints these fields, so they must hold the final amounts before it runs.
    _reward = money;
    _rewardGem = gems;
    _rewardXp = xp;
    Lose();
    if (!won) Invoke("Lose", kLoseTextsAgain);
    if (Wallet* wallet = PriceTXT.get()) {
        WalletReasonScope why(wallet, WalletReason::Mission);
        wallet->PayOut(Currency::Money, money);
        if (gems > 0) wallet->PayOut(Currency::Gem, gems);
    }
    GrantXp(GetEngine(), xp, false);
    Checking();
}

// Runs after a win as well, despite its name; it prints the reward fields and pays nothing.
void StreetDragRace::Lose()
{
    auto* manager = FindObjectOfType<StreetRaceManager>();
    if (!manager) return;
    if (manager->_rewardTxt) manager->_rewardTxt->SetText(std::to_string(_reward));
    if (manager->_rewardGem) manager->_rewardGem->SetText(std::to_string(_rewardGem));
    if (manager->_rewardXp) manager->_rewardXp->SetText(std::to_string(_rewardXp));
}

void StreetDragRace::Checking()
{
    if (auto* wallet = FindObjectOfType<Wallet>()) wallet->RefreshData();
    if (auto* level = FindObjectOfType<LevelXp>()) level->Refresh();
}

void StreetDragRace::Describe(Describer& d)
{
    SG_FIELD(d, _playerPos);
    SG_FIELD(d, _playerAi);
    SG_FIELD(d, opponentsPerRace);
    SG_FIELD(d, _playerPosition);
    SG_FIELD(d, _reward);
    SG_FIELD(d, _rewardXp);
    SG_FIELD(d, _rewardGem);
    SG_FIELD(d, _countDownSound);
    SG_FIELD(d, _red1);
    SG_FIELD(d, _red2);
    SG_FIELD(d, _green);
    SG_FIELD(d, timeValue);
    SG_FIELD(d, TxtDisplay);
    SG_FIELD(d, _countDown);
    d.Computed("PriceTXT", [this] { return FieldValue(static_cast<Component*>(PriceTXT.get())); });
    SG_FIELD(d, _start);
    SG_FIELD(d, _end);
    SG_FIELD(d, opponentKmh);
    SG_FIELD(d, livePosition);
    SG_OP(d, startRace);
    SG_OP(d, EndRace);
    SG_OP(d, Lose);
    SG_OP(d, Checking);
}

// Plays two roles, chosen by `half`. At the halfway gate an opponent reveals the finish line
// unless _nxt is set, and the player also arms it through _endLineSc. At the finish line an
// opponent entering before the end raises _playerPos, so one ahead makes the player second. The
// player's own entry ends the race only when armed; crossing before the halfway gate does nothing.
void EndLine::OnTriggerEnter(Collider& other)
{
    const bool ai = other.Tag() == "AiPlayer";
    const bool player = other.Tag() == "Player";
    if (half) {
        if (ai && !_nxt) Show(_endLine, true);
        if (player) {
            Show(_endLine, true);
            if (_endLineSc) _endLineSc->_player = true;
        }
        return;
    }
    // Once the player is over the line the position is theirs: later arrivals do not change it.
    if (ai && streetDragRace && !streetDragRace->_end) ++streetDragRace->_playerPos;
    if (player && _player && streetDragRace) streetDragRace->EndRace();
}

void EndLine::Describe(Describer& d)
{
    SG_FIELD(d, streetDragRace);
    SG_FIELD(d, half);
    SG_FIELD(d, _nxt);
    SG_FIELD(d, _player);
    SG_FIELD(d, _endLine);
    SG_FIELD(d, _endLineSc);
}

} // namespace sg
