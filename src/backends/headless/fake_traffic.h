#pragma once
// Traffic of headless runs: a holder object supplied by the scene builder, with a car count.

#include "platform/kits/traffic.h"

namespace sg {

class FakeTraffic : public TrafficKit {
public:
    void SetHolder(Ref<GameObject> holder) { m_holder = holder; }
    void SetCarCount(int count) { m_cars = count; }

    Ref<GameObject> Holder() const override { return m_holder; }
    int CarCount() const override { return m_cars; }

private:
    Ref<GameObject> m_holder;
    int m_cars = 0;
};

} // namespace sg
