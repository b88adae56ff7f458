#pragma once
// The zone of a police car: the third time the player brushes past it, the running mission is lost.

#include "platform/component.h"

namespace sg {

/// The dashboard's hit indicator of the active scene, found also while it is hidden.
GameObject* FindHitImg(const Component& from);

class PoliceHit : public Component {
    SG_COMPONENT(PoliceHit)
public:
    /// Name of the dashboard's hit indicator, found when the zone starts.
    static constexpr std::string_view kHitImgName = "HitImg";
    /// Contacts counted so far.
    int Hit = 0;
    /// The dashboard's hit indicator.
    GameObject* HitImg = nullptr;

    /// Loses the running mission, counts from 0 again and hides the indicator 0.3 s later.
    void Busted();
    /// Hides the hit indicator.
    void SetF();

    void Start() override;
    void OnTriggerExit(Collider& other) override;
    void Describe(Describer& d) override;
};

} // namespace sg
