#pragma once
// Right-to-left screens. While the language on screen reads right to left, every screen is drawn
// mirrored: what was designed at the left shows at the right, rows of controls run from the right,
// text that was set against the left edge is set against the right one, bars fill from the right.
// Screens are designed once, left to right; the mirror is applied where the widget tree is laid
// out for drawing and for the pointer (CollectCanvas), so what is drawn and what a tap or a
// script's click reaches always agree. Widgets keep their designed rectangles.

#include "platform/component.h"

namespace sg {

/// Whether screens are drawn mirrored (the language on screen reads right to left).
void SetMirroredLayout(bool mirrored);
bool MirroredLayout();

/// On an object whose widgets must keep their left-to-right arrangement on a mirrored screen: a
/// widget placed over a point of the world, a map, a control that belongs beside the driving
/// controls. The object and everything under it move with their parent as it is mirrored, but
/// are not turned around themselves.
class KeepDirection : public Component {
    SG_COMPONENT(KeepDirection)
};

} // namespace sg
