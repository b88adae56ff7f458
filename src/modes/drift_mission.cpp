/*
 * Runs drift missions taken from parallel lists, with Levels as the shared index into time, target
 * and prize. StartLevel() switches the mission object on and sets its DriftCountDown, which then
 * updates the points and shows a finish panel at zero. EndBtn() closes the drive and FinishLevel()
 * pays, after which CloseResult() moves on to the next mission if this one was won. Points already
 * used for a win are remembered in spentPoints, so they are not counted twice.
 */
#include "modes/drift_mission.h"

#include <cmath>
#include <sstream>
#include <string>

#include "core/level_xp.h"
#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/kits/random.h"
#include "platform/widgets.h"
#include "world/drift_manager.h"

namespace sg {

namespace {
void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

void SetText(Label* label, const std::string& text)
{
    if (label) label->SetText(text);
}

// An index outside the list gives a zero value, so lists of unequal length are tolerated: a
// missing prize reads as 0.
template <class T> T At(const std::vector<T>& list, int i)
{
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)] : T{};
}

// A number as its shortest decimal text: 2500 shows "2500", 12.5 shows "12.5".
std::string Plain(float v)
{
    // The stream's default is six significant digits, so 1234567 would show as "1.23457e+06".
    std::ostringstream out;
    out << v;
    return out.str();
}
} // namespace

void DriftMission::Start()
{
    const int n = Count();
    Levels = n > 0 && Kits().random ? Kits().random->Range(0, n) : 0;
    Show(WinLevel, false);
    Show(LoseLevel, false);
    PriceSt();
    PriceTXT = FindObjectOfType<Wallet>();
}

// Texts are a snapshot of the mission at Levels, so this has to be called again whenever Levels
// changes.
void DriftMission::PriceSt()
{
    SetText(priceS, std::to_string(At(DriftMoney, Levels)));
    SetText(PriceE, std::to_string(At(DriftMoney, Levels)));
    SetText(Time, Plain(At(Timer, Levels)));
    SetText(Point, Plain(At(DriftP, Levels)));
    SetText(_target, Plain(At(DriftP, Levels)));
}

DriftCountDown* DriftMission::Countdown() const
{
    return DriftMissionObj ? DriftMissionObj->GetComponent<DriftCountDown>() : nullptr;
}

void DriftMission::StartLevel()
{
    SetText(TimerObj, "");
    Show(DriftMissionObj, true);
    // The settle button comes back with every mission; it went with the last settlement.
    Show(EndPanel, true);
    Show(FinishPanel, false);
    if (auto* countdown = Countdown()) {
        // A finished countdown rests at 0; without a new time the next mission would be over on
        // its first update.
        countdown->CurrentTime = At(Timer, Levels);
        countdown->DriftPoint = At(DriftP, Levels);
    }
    Show(StartPanel, false);
}

// Meeting the target exactly is a win; without a countdown it counts as not reached.
bool DriftMission::Reached() const
{
    const DriftCountDown* countdown = Countdown();
    return countdown && countdown->DriftPoint >= At(DriftP, Levels);
}

void DriftMission::EndBtn()
{
    // A mission is settled once: a second press of the button pays nothing more.
    if (!DriftMissionObj || !DriftMissionObj->ActiveSelf()) return;
    const bool reached = Reached();
    // Switching the mission object off is what makes the check above refuse a second press. It
    // also hides the result panels, so they are shown after it.
    KillAll();
    Show(EndPanel, false);
    Show(FinishPanel, true);
    Show(reached ? WinLevel : LoseLevel, true);
    FinishLevel();
}

void DriftMission::FinishLevel()
{
    Wallet* wallet = PriceTXT.get();
    // Declared ahead of both payouts and alive to the end of the function, so it covers whichever
    // one is made.
    WalletReasonScope why(wallet, WalletReason::Mission);
    DriftCountDown* countdown = Countdown();
    if (Reached()) {
        if (wallet) wallet->PayOut(Currency::Money, At(DriftMoney, Levels));
        GrantXp(GetEngine(), kWinXp, false);
        Show(WinLevel, true);
        if (countdown) {
            // The drift money this win used does not win the next mission of the visit again.
            countdown->spentPoints += countdown->DriftPoint;
            // The countdown does not update while its object is off, so the figure is cleared by
            // hand; otherwise Reached() would go on reporting this win.
            countdown->DriftPoint = 0;
        }
        m_won = true;
    } else {
        // A loss leaves spentPoints alone, so the drift of a lost try is not deducted from the
        // next.
        if (wallet) wallet->PayOut(Currency::Money, kConsolation);
        Show(LoseLevel, true);
    }
    MoneyUp();
}

void DriftMission::CloseResult()
{
    Show(FinishPanel, false);
    Show(WinLevel, false);
    Show(LoseLevel, false);
    // A won mission is followed by the next one.
    if (m_won && Count() > 0) {
        // Wraps round: with five missions, number 4 is followed by 0. After a loss Levels stays,
        // and the same mission is offered again.
        Levels = (Levels + 1) % Count();
        PriceSt();
    }
    // Cleared so that closing the panel again does not skip a mission.
    m_won = false;
}

// StartPanel is left as it is.
void DriftMission::KillAll()
{
    Show(DriftMissionObj, false);
    Show(WinLevel, false);
    Show(LoseLevel, false);
    Show(FinishPanel, false);
    Show(EndPanel, false);
}

void DriftMission::MoneyUp()
{
    if (Wallet* wallet = PriceTXT.get()) wallet->RefreshData();
}

void DriftMission::Describe(Describer& d)
{
    SG_FIELD(d, TimerObj);
    SG_FIELD(d, DriftMissionObj);
    SG_FIELD(d, Timer);
    SG_FIELD(d, DriftP);
    SG_FIELD(d, DriftMoney);
    SG_FIELD(d, EndPanel);
    SG_FIELD(d, Point);
    SG_FIELD(d, _target);
    SG_FIELD(d, Levels);
    SG_FIELD(d, FinishPanel);
    SG_FIELD(d, StartPanel);
    SG_FIELD(d, WinLevel);
    SG_FIELD(d, LoseLevel);
    SG_FIELD(d, priceS);
    SG_FIELD(d, PriceE);
    SG_FIELD(d, Time);
    d.Computed("PriceTXT", [this] { return FieldValue(static_cast<Component*>(PriceTXT.get())); });
    SG_OP(d, StartLevel);
    SG_OP(d, PriceSt);
    SG_OP(d, EndBtn);
    SG_OP(d, FinishLevel);
    SG_OP(d, KillAll);
    SG_OP(d, MoneyUp);
    SG_OP(d, CloseResult);
}

void DriftCountDown::Update()
{
    // With a drift total of 5000 and 3000 spent on an earlier win, 2000 count now. Without a drift
    // manager the last figure stays.
    if (auto* drift = DriftScript ? DriftScript->GetComponent<DriftManager>() : nullptr) DriftPoint = drift->Drift - spentPoints;
    CurrentTime -= Time().deltaTime;
    // Rounded to the nearest second, so 12.4 shows 12 and the last 0.4 s show 0; the lower bound
    // keeps a negative rest off the display.
    if (Timer) Timer->SetText(std::to_string(int(std::lround(std::max(CurrentTime, 0.0f)))));
    if (CurrentTime <= 0) {
        // Holding the time at 0 means this branch runs again on later updates, so the panel is
        // shown anew until the countdown's object is switched off or given a new time.
        CurrentTime = 0;
        if (FinishPanel) FinishPanel->SetActive(true);
    }
}

void DriftCountDown::Describe(Describer& d)
{
    SG_FIELD(d, CurrentTime);
    SG_FIELD(d, Timer);
    SG_FIELD(d, FinishPanel);
    SG_FIELD(d, DriftScript);
    SG_FIELD(d, DriftPoint);
    SG_FIELD(d, spentPoints);
}

} // namespace sg
