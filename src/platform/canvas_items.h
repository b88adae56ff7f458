#pragma once
// The widget tree as the user interface draws it: the enabled widgets of active objects in
// drawing order, and which of them a pointer reaches.

#include <vector>

#include "platform/widgets.h"

namespace sg {

class Engine;
class Scene;

enum class WidgetKind { Label, Image, Button, Slider, Toggle, Dropdown, InputField, Other };

WidgetKind KindOf(const Widget& widget);
/// Buttons, sliders, toggles, drop-downs and text inputs.
bool IsInteractive(WidgetKind kind);

struct CanvasItem {
    Widget* widget;
    WidgetKind kind;
    UiRect rect; ///< in the reference canvas
};

/// Appends the scene's drawable widgets: parents before children, siblings and components in
/// their order, so later items are drawn on top.
void CollectCanvas(const Scene& scene, std::vector<CanvasItem>& out);

/// The index of the item a pointer at canvas point (x, y) reaches, or -1. The top-most item under
/// the pointer that catches it (a visible image or a control) decides; an image hands the pointer to
/// the nearest control on its own object or an ancestor, as a button's picture or label does.
int PointerTarget(const std::vector<CanvasItem>& items, float x, float y);
/// The index of the top-most item under (x, y) that catches a pointer (a visible image or a
/// control), or -1: what a tap there lands on.
int TopItemAt(const std::vector<CanvasItem>& items, float x, float y);

/// The close button of the front-most panel: of the shown, interactable buttons marked `cancel`
/// (the active scene, then the objects kept across loads), the last drawn that a tap at its centre
/// reaches; null when no open panel has one.
Button* FrontCancelButton(Engine& engine);

} // namespace sg
