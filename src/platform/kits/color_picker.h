#pragma once
// The HSV colour-picker widget: the player picks a colour on a hue ring or sliders; every pick is
// reported to the subscribers.

#include "platform/kits/kit_event.h"
#include "platform/math.h"

namespace sg {

class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    /// The colour shown, channels 0..1.
    virtual Color CurrentColor() const = 0;
    /// Moves the picker to a colour without telling the subscribers.
    virtual void SetColor(const Color& color) = 0;
    /// Shown or hidden.
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    /// A pick as the player makes it (scripts): the picker moves there and the subscribers hear.
    void Pick(const Color& color)
    {
        SetColor(color);
        m_colorChanged.Fire(color);
    }

    /// Fired with each colour the player picks.
    KitEvent<Color>& ColorChanged() { return m_colorChanged; }

protected:
    KitEvent<Color> m_colorChanged;
};

} // namespace sg
