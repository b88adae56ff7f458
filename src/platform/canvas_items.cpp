/*
 * Flattens the widget tree into a list in drawing order and answers pointer questions from that
 * list. Walk carries the clip and the mirroring placement down by value, so what one branch
 * changes does not reach its siblings. The pointer functions scan the list from the back, where
 * the top-most items are, and then climb the object tree to find the control or scroll view
 * concerned.
 */
#include "platform/canvas_items.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mirroring.h"
#include "platform/scene.h"

namespace sg {
namespace {

bool Outside(const UiRect& r, const UiRect& clip)
{
    // Strict comparisons keep a widget that just touches the clip: with a clip from 0 to 100, one
    // starting at 100 stays in the list and one at 101 does not.
    return r.x + r.w < clip.x || r.y + r.h < clip.y || r.x > clip.x + clip.w || r.y > clip.y + clip.h;
}

// How an object's widgets are placed on a mirrored screen: turned around the canvas's middle, or,
// under a KeepDirection, moved sideways by as much as the parent they follow was.
struct Placement {
    bool flip = false;
    float shift = 0;
    float width = kReferenceWidth; ///< the canvas a mirrored screen is turned around in
};

UiRect Place(const UiRect& r, const Placement& p)
{
    // On a canvas 1280 wide, a widget at x 100 with width 200 lands at 980, as far from the right
    // edge as it was from the left.
    if (p.flip) return {p.width - r.x - r.w, r.y, r.w, r.h};
    return {r.x + p.shift, r.y, r.w, r.h};
}

// A KeepDirection under a flipped parent follows where that parent now shows.
Placement Kept(const GameObject& o, float width)
{
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (const auto* w = p->GetComponent<Widget>()) {
            const UiRect r = w->CanvasRect();
            // The shift is the parent's flipped x minus its own: for width 1280, x 100 and w 200
            // it is 880, so the parent shows at 980 and a child at 110 shows at 990. With flip
            // off, a KeepDirection further down does not compute a second shift.
            return {false, width - 2 * r.x - r.w, width};
        }
    return {false, 0, width};
}

void Walk(const GameObject& o, UiRect clip, Placement placement, std::vector<CanvasItem>& out)
{
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    if (placement.flip && o.GetComponent<KeepDirection>()) placement = Kept(o, placement.width);
    // Kept apart from `clip` so that a scroll view and the other widgets on its object are cut
    // only by the outer views; the narrower area applies to the children.
    UiRect inner = clip;
    for (const auto& c : o.Components()) {
        if (!c->IsEnabled() || c->IsDestroyed()) continue;
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w) continue;
        const UiRect rect = Place(w->CanvasRect(), placement);
        if (Outside(rect, clip)) continue;
        out.push_back({w, KindOf(*w), rect, clip, placement.flip});
        if (auto* view = dynamic_cast<ScrollView*>(w)) {
            // The content may have changed since the view last scrolled.
            view->KeepInRange();
            inner = Intersect(inner, Place(view->CanvasRect(), placement));
        }
    }
    for (const GameObject* child : o.Children()) Walk(*child, inner, placement, out);
}

// The left and top edges count and the right and bottom do not, so a point on the border of two
// adjoining widgets lies in just one, and an empty rectangle contains no point.
bool Contains(const UiRect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

bool Catches(const CanvasItem& item)
{
    if (IsInteractive(item.kind) || item.kind == WidgetKind::ScrollView) return true;
    if (item.kind != WidgetKind::Image) return false;
    const auto& image = static_cast<const Image&>(*item.widget);
    // A nearly transparent image lets the pointer through to what lies behind it.
    return image.color.a > 0.01f;
}

} // namespace

UiRect Intersect(const UiRect& a, const UiRect& b)
{
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    // Without an overlap the size is held at 0 instead of going negative: spans 0 to 100 and 150
    // to 200 give x 150 and width 0.
    return {x, y, std::max(0.0f, std::min(a.x + a.w, b.x + b.w) - x), std::max(0.0f, std::min(a.y + a.h, b.y + b.h) - y)};
}

WidgetKind KindOf(const Widget& w)
{
    // Matched on the exact type name, so a widget type not listed here becomes Other. Catches and
    // FrontCancelButton rely on the match for their static casts.
    const std::string_view t = w.TypeName();
    if (t == Label::kTypeName) return WidgetKind::Label;
    if (t == Image::kTypeName) return WidgetKind::Image;
    if (t == Button::kTypeName) return WidgetKind::Button;
    if (t == Slider::kTypeName) return WidgetKind::Slider;
    if (t == Toggle::kTypeName) return WidgetKind::Toggle;
    if (t == Dropdown::kTypeName) return WidgetKind::Dropdown;
    if (t == InputField::kTypeName) return WidgetKind::InputField;
    if (t == ScrollView::kTypeName) return WidgetKind::ScrollView;
    return WidgetKind::Other;
}

bool IsInteractive(WidgetKind kind)
{
    return kind == WidgetKind::Button || kind == WidgetKind::Slider || kind == WidgetKind::Toggle ||
           kind == WidgetKind::Dropdown || kind == WidgetKind::InputField;
}

void CollectCanvas(const Scene& scene, std::vector<CanvasItem>& out)
{
    for (const GameObject* o : scene.WidgetRoots()) Walk(*o, kNoClip, {MirroredLayout(), 0, scene.GetEngine().screen.width}, out);
}

int TopItemAt(const std::vector<CanvasItem>& items, float x, float y)
{
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const CanvasItem& item = items[std::size_t(i)];
        if (Contains(item.rect, x, y) && Contains(item.clip, x, y) && Catches(item)) return i;
    }
    return -1;
}

int PointerTarget(const std::vector<CanvasItem>& items, float x, float y)
{
    const int top = TopItemAt(items, x, y);
    // Nothing hit and a control hit are both final; only an image or a scroll view goes on to the
    // search through its ancestors.
    if (top < 0 || IsInteractive(items[std::size_t(top)].kind)) return top;
    for (const GameObject* o = &items[std::size_t(top)].widget->gameObject(); o; o = o->Parent())
        for (int j = int(items.size()) - 1; j >= 0; --j) {
            const CanvasItem& other = items[std::size_t(j)];
            // Looked up in the list rather than on the object, so a disabled or clipped-out
            // control cannot be chosen. Among several on one object, the last drawn wins.
            if (IsInteractive(other.kind) && &other.widget->gameObject() == o) return j;
        }
    return -1;
}

Button* FrontCancelButton(Engine& engine)
{
    std::vector<CanvasItem> items;
    if (Scene* s = engine.ActiveScene()) CollectCanvas(*s, items);
    // Collected after the active scene, so the kept objects count as drawn on top of it.
    CollectCanvas(engine.Persistent(), items);
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const CanvasItem& item = items[std::size_t(i)];
        if (item.kind != WidgetKind::Button) continue;
        auto* b = static_cast<Button*>(item.widget);
        const UiRect shown = VisiblePart(item);
        // Tests the centre of the visible part, not of the whole rectangle: a button from y 0 to
        // 100 cut at 60 is tried at 30. Anything drawn over that point that takes the tap rules
        // the button out.
        if (b->cancel && b->interactable && PointerTarget(items, shown.x + shown.w / 2, shown.y + shown.h / 2) == i) return b;
    }
    return nullptr;
}

ScrollView* ScrollTarget(const std::vector<CanvasItem>& items, float x, float y)
{
    const int top = TopItemAt(items, x, y);
    if (top < 0) return nullptr;
    for (const GameObject* o = &items[std::size_t(top)].widget->gameObject(); o; o = o->Parent())
        if (auto* view = o->GetComponent<ScrollView>(); view && view->IsEnabled()) return view;
    return nullptr;
}

} // namespace sg
