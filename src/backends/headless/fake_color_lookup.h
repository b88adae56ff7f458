/*
 * Holds each setting exactly as given, with no clamping and no picture work, so a test can read
 * back what the game asked for.
 */
#pragma once
// A colour-lookup effect that grades nothing and remembers its settings.

#include "platform/kits/color_lookup.h"

namespace sg {

class FakeColorLookup : public ColorLookupEffect {
public:
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override { m_enabled = enabled; }
    std::shared_ptr<Texture> LookupTable() const override { return m_table; }
    // Shares ownership: the table stays alive at least until another, or null, replaces it.
    void SetLookupTable(std::shared_ptr<Texture> table) override { m_table = std::move(table); }
    float Amount() const override { return m_amount; }
    void SetAmount(float amount) override { m_amount = amount; }
    float Saturation() const override { return m_saturation; }
    void SetSaturation(float value) override { m_saturation = value; }
    float Brightness() const override { return m_brightness; }
    void SetBrightness(float value) override { m_brightness = value; }
    float Contrast() const override { return m_contrast; }
    void SetContrast(float value) override { m_contrast = value; }
    float Sharpness() const override { return m_sharpness; }
    void SetSharpness(float value) override { m_sharpness = value; }

private:
    std::shared_ptr<Texture> m_table;
    // Starts switched off, with the amount at 1 and the four adjustments below at 0, so a test
    // that expects the effect to be on must see SetEnabled(true) called first.
    bool m_enabled = false;
    float m_amount = 1;
    float m_saturation = 0;
    float m_brightness = 0;
    float m_contrast = 0;
    float m_sharpness = 0;
};

} // namespace sg
