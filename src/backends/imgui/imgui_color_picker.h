#pragma once
// The colour-picker kit on Dear ImGui: an HSV picker (hue ring and saturation-value triangle)
// in a small window while it is shown; each colour the player drags to is reported.

#include "platform/kits/color_picker.h"

namespace sg {

class ImguiColorPicker : public ColorPicker {
public:
    Color CurrentColor() const override { return m_color; }
    void SetColor(const Color& color) override { m_color = color; }
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }

    /// Builds the picker's window for this frame when shown; call between ImGui's NewFrame and
    /// Render. With `interactive` false (a script plays) it is drawn but does not react.
    void Build(float scale, bool interactive);
    /// The pointer lay over the picker in the last frame built.
    bool Hovered() const { return m_visible && m_hovered; }

private:
    Color m_color = Color::White();
    bool m_visible = false;
    bool m_hovered = false;
};

} // namespace sg
