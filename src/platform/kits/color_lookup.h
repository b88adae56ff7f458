#pragma once
// The colour-lookup camera effect: grades the drawn picture through a lookup table, with
// saturation, brightness, contrast and sharpness adjustments (0 changes nothing).

#include <memory>

#include "platform/fwd.h"

namespace sg {

class ColorLookupEffect {
public:
    virtual ~ColorLookupEffect() = default;
    /// The effect on or off.
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    /// The lookup table; null grades without one (adjustments only).
    virtual std::shared_ptr<Texture> LookupTable() const = 0;
    virtual void SetLookupTable(std::shared_ptr<Texture> table) = 0;
    /// How much of the table's grading is applied, 0..1.
    virtual float Amount() const = 0;
    virtual void SetAmount(float amount) = 0;
    /// Saturation change; 0 none.
    virtual float Saturation() const = 0;
    virtual void SetSaturation(float value) = 0;
    /// Brightness change; 0 none.
    virtual float Brightness() const = 0;
    virtual void SetBrightness(float value) = 0;
    /// Contrast change; 0 none.
    virtual float Contrast() const = 0;
    virtual void SetContrast(float value) = 0;
    /// Sharpening; 0 none.
    virtual float Sharpness() const = 0;
    virtual void SetSharpness(float value) = 0;
};

} // namespace sg
