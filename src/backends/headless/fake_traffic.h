#pragma once
// Traffic of headless runs: a holder object supplied by the scene builder, with a car count.

#include "platform/kits/traffic.h"

namespace sg {

class FakeTraffic : public TrafficKit {
public:
    void SetHolder(GameObject* holder) { m_holder = holder; }
    void SetCarCount(int count) { m_cars = count; }

    GameObject* Holder() const override { return m_holder; }
    int CarCount() const override { return m_cars; }

private:
    GameObject* m_holder = nullptr;
    int m_cars = 0;
};

} // namespace sg
