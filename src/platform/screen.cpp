/*
 * Divides pixel measures by one shared scale to get the canvas, its insets and the touch size.
 */
#include "platform/screen.h"

#include <algorithm>

namespace sg {

Screen Screen::Fit(int pixelsWide, int pixelsHigh, float dpi, SafeInsets insetPixels)
{
    Screen s;
    if (pixelsWide <= 0 || pixelsHigh <= 0) return s;
    const float w = float(pixelsWide), h = float(pixelsHigh);
    // The smaller ratio keeps both sides at least reference size: 2400 x 1080 gives 1.5, so 1600 x
    // 720.
    s.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    s.width = w / s.scale;
    s.height = h / s.scale;
    s.safe = {insetPixels.left / s.scale, insetPixels.top / s.scale, insetPixels.right / s.scale, insetPixels.bottom / s.scale};
    const float density = dpi > 0 ? dpi : std::min(w, h) / kPhoneHeightInches;
    s.minTouch = kThumbInches * density / s.scale;
    return s;
}

} // namespace sg
