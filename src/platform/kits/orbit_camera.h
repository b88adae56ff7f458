#pragma once
// The camera kit's orbit camera: circles a follow target while looking at a look-at target; two
// axis values (the orbit's horizontal angle and vertical position) move it round.

#include "platform/fwd.h"
#include "platform/object_ref.h"

namespace sg {

class OrbitCamera {
public:
    virtual ~OrbitCamera() = default;
    /// The object the orbit is centred on; null (or destroyed) keeps the camera where it is.
    virtual void SetFollow(Ref<GameObject> target) = 0;
    virtual Ref<GameObject> Follow() const = 0;
    /// The object the camera looks at; null (or destroyed) keeps its direction.
    virtual void SetLookAt(Ref<GameObject> target) = 0;
    virtual Ref<GameObject> LookAt() const = 0;
    /// Horizontal axis: angle round the target in degrees, wrapping at 360.
    virtual float HorizontalAxis() const = 0;
    virtual void SetHorizontalAxis(float degrees) = 0;
    /// Vertical axis: 0 (lowest orbit) .. 1 (highest); the kit clamps it.
    virtual float VerticalAxis() const = 0;
    virtual void SetVerticalAxis(float value) = 0;
};

} // namespace sg
