#pragma once
// A colour picker whose picks come from the test: Pick() is the player choosing a colour.

#include "platform/kits/color_picker.h"

namespace sg {

class FakeColorPicker : public ColorPicker {
public:
    Color CurrentColor() const override { return m_color; }
    void SetColor(const Color& color) override { m_color = color; }
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }

private:
    Color m_color = Color::White();
    bool m_visible = true;
};

} // namespace sg
