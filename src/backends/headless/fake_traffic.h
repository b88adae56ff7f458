#pragma once
// Traffic of headless runs: a holder object supplied by the scene builder, with a car count.

#include "platform/game_object.h"
#include "platform/kits/traffic.h"

namespace sg {

class FakeTraffic : public TrafficKit {
public:
    void SetHolder(Ref<GameObject> holder) { m_holder = holder; }
    void SetCarCount(int count) { m_cars = count; }

    Ref<GameObject> Holder() const override { return m_holder; }
    int CarCount() const override { return m_cars; }
    /// Remembers the last speed given to a car under the holder.
    bool SetCarSpeed(const GameObject& car, float kmh) override
    {
        if (!m_holder || car.Parent() != m_holder.get()) return false;
        lastSpeedKmh = kmh < 0 ? 0 : kmh;
        return true;
    }
    float lastSpeedKmh = -1;

private:
    Ref<GameObject> m_holder;
    int m_cars = 0;
};

} // namespace sg
