#pragma once
// The widget tree as the user interface draws it: the enabled widgets of active objects in
// drawing order, each cut to the scroll views it lies in, and which of them a pointer reaches.

#include <vector>

#include "platform/widgets.h"

namespace sg {

class Engine;
class Scene;

enum class WidgetKind { Label, Image, Button, Slider, Toggle, Dropdown, InputField, ScrollView, Other };

WidgetKind KindOf(const Widget& widget);
/// Buttons, sliders, toggles, drop-downs and text inputs.
bool IsInteractive(WidgetKind kind);

/// No cut: the whole canvas and far beyond.
inline constexpr UiRect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

struct CanvasItem {
    Widget* widget;
    WidgetKind kind;
    UiRect rect;           ///< on the canvas (Engine::screen)
    UiRect clip = kNoClip; ///< only this part of it shows and takes the pointer
    /// Turned around on a mirrored screen (see platform/mirroring.h): its text is set from the
    /// other edge, its bar fills from the right. `rect` and `clip` are already where it shows.
    bool mirrored = false;
};

/// The part two rectangles share (empty when none).
UiRect Intersect(const UiRect& a, const UiRect& b);
/// What shows of an item: its rectangle cut to its clip; a tap on it lands at this part's centre.
inline UiRect VisiblePart(const CanvasItem& item) { return Intersect(item.rect, item.clip); }

/// Appends the scene's drawable widgets: parents before children, siblings and components in
/// their order, so later items are drawn on top. What a scroll view has moved wholly out of its
/// view is left out. On a mirrored screen the rectangles are the mirrored ones.
void CollectCanvas(const Scene& scene, std::vector<CanvasItem>& out);

/// The index of the item a pointer at canvas point (x, y) reaches, or -1. The top-most item under
/// the pointer that catches it (a visible image or a control) decides; an image hands the pointer to
/// the nearest control on its own object or an ancestor, as a button's picture or label does.
int PointerTarget(const std::vector<CanvasItem>& items, float x, float y);
/// The index of the top-most item under (x, y) that catches a pointer (a visible image, a control
/// or a scroll view), or -1: what a tap there lands on.
int TopItemAt(const std::vector<CanvasItem>& items, float x, float y);
/// The scroll view that a drag or the wheel at (x, y) moves: the nearest one holding what a tap
/// there lands on, or null.
ScrollView* ScrollTarget(const std::vector<CanvasItem>& items, float x, float y);

/// The close button of the front-most panel: of the shown, interactable buttons marked `cancel`
/// (the active scene, then the objects kept across loads), the last drawn that a tap at its centre
/// reaches; null when no open panel has one.
Button* FrontCancelButton(Engine& engine);

} // namespace sg
