/*
 * Connects the parking judge to the level panels. Enabling the component hands the judge the
 * current level's goal and time limit, Update copies its clock and collision count to the labels,
 * and disabling stops it. The verdict subscriptions last longer, from Start to OnDestroy, so the
 * handlers check for themselves that the course is active.
 */
#include "modes/parking_course.h"

#include <cmath>
#include <string>

#include "modes/levels_parking.h"
#include "platform/engine.h"
#include "platform/kits/parking_judge.h"
#include "platform/widgets.h"

namespace sg {

namespace {
void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}
} // namespace

void ParkingCourse::Start()
{
    ParkingJudge* judge = Kits().parkingJudge;
    if (!judge || m_subscribed) return;
    m_parked = judge->Parked().Subscribe([this](int stars) { Parked(stars); });
    m_timedOut = judge->TimedOut().Subscribe([this] { TimedOut(); });
    m_subscribed = true;
}

void ParkingCourse::OnEnable()
{
    ParkingJudge* judge = Kits().parkingJudge;
    if (!judge || !levels) return;
    const int level = levels->LvlNum;
    GameObject* goal = level >= 0 && level < int(levels->LevelsEnd.size()) ? levels->LevelsEnd[std::size_t(level)] : nullptr;
    // Without a goal the judge is given null for both the bay and the obstacles.
    judge->SetCourse(goal ? goal->FindDescendant("Bay") : nullptr, goal ? goal->FindDescendant("Obstacles") : nullptr);
    // A level without its own entry gets 60 seconds.
    judge->Begin(level >= 0 && level < int(timeLimits.size()) ? timeLimits[std::size_t(level)] : 60);
}

void ParkingCourse::OnDisable()
{
    if (ParkingJudge* judge = Kits().parkingJudge) judge->Stop();
}

void ParkingCourse::OnDestroy()
{
    ParkingJudge* judge = Kits().parkingJudge;
    if (judge && m_subscribed) {
        // The handlers capture this component, so they must be removed before it is gone.
        judge->Parked().Unsubscribe(m_parked);
        judge->TimedOut().Unsubscribe(m_timedOut);
    }
    m_subscribed = false;
}

void ParkingCourse::Update()
{
    ParkingJudge* judge = Kits().parkingJudge;
    if (!judge) return;
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only when the time is used up.
    if (timeText) timeText->SetText(std::to_string(int(std::ceil(judge->TimeLeft()))));
    if (hitsText) hitsText->SetText(std::to_string(judge->Collisions()));
}

void ParkingCourse::Parked(int stars)
{
    if (!levels || !gameObject().ActiveInHierarchy()) return;
    Show(levels->suc, true);
    // Three or more stars share one display, and anything below two shows the single star.
    Show(stars >= 3 ? levels->threeSt : stars == 2 ? levels->twoSt : levels->oneSt, true);
}

void ParkingCourse::TimedOut()
{
    if (levels && gameObject().ActiveInHierarchy()) Show(levels->PanelLose, true);
}

void ParkingCourse::Describe(Describer& d)
{
    SG_FIELD(d, timeLimits);
    SG_FIELD(d, timeText);
    SG_FIELD(d, hitsText);
    SG_FIELD(d, levels);
}

} // namespace sg
