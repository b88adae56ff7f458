#pragma once
// The screen the widgets are laid out on. Screens are designed on a 1280 x 720 reference canvas;
// a screen of another shape grows that canvas in one direction (wider for 21:9, taller for 4:3), so
// one canvas unit is the same size in both directions and nothing is letterboxed. Widgets then
// keep their place by their anchors (see Widget::anchorX).

namespace sg {

/// The reference canvas every screen is designed on.
inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

/// Parts of the screen that a notch, a rounded corner or a system bar may cover, in canvas units.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct Screen {
    /// The canvas in canvas units: at least the reference canvas, in the shape of the screen.
    float width = kReferenceWidth;
    float height = kReferenceHeight;
    /// Screen pixels per canvas unit.
    float scale = 1;
    SafeInsets safe;
    /// The smallest side of a control a thumb can hit (9 mm), in canvas units.
    float minTouch = 94;

    /// The canvas for a screen of `pixelsWide` x `pixelsHigh` with `dpi` dots per inch (0 or less:
    /// unknown, taken as a phone, whose landscape height is about 2.7 inches) and safe insets in
    /// pixels.
    static Screen Fit(int pixelsWide, int pixelsHigh, float dpi = 0, SafeInsets insetPixels = {});
};

/// A thumb's width: 9 mm in inches.
inline constexpr float kThumbInches = 9.0f / 25.4f;
/// The landscape height of a typical phone screen in inches, for screens that report no density.
inline constexpr float kPhoneHeightInches = 2.7f;

} // namespace sg
