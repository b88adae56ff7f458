#include "platform/canvas_items.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace sg {
namespace {

bool Outside(const UiRect& r, const UiRect& clip)
{
    return r.x + r.w < clip.x || r.y + r.h < clip.y || r.x > clip.x + clip.w || r.y > clip.y + clip.h;
}

void Walk(const GameObject& o, UiRect clip, std::vector<CanvasItem>& out)
{
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    UiRect inner = clip;
    for (const auto& c : o.Components()) {
        if (!c->IsEnabled() || c->IsDestroyed()) continue;
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w) continue;
        const UiRect rect = w->CanvasRect();
        if (Outside(rect, clip)) continue;
        out.push_back({w, KindOf(*w), rect, clip});
        if (auto* view = dynamic_cast<ScrollView*>(w)) {
            // The content may have changed since the view last scrolled.
            view->KeepInRange();
            inner = Intersect(inner, view->CanvasRect());
        }
    }
    for (const GameObject* child : o.Children()) Walk(*child, inner, out);
}

bool Contains(const UiRect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

bool Catches(const CanvasItem& item)
{
    if (IsInteractive(item.kind) || item.kind == WidgetKind::ScrollView) return true;
    if (item.kind != WidgetKind::Image) return false;
    const auto& image = static_cast<const Image&>(*item.widget);
    return image.color.a > 0.01f;
}

} // namespace

UiRect Intersect(const UiRect& a, const UiRect& b)
{
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.0f, std::min(a.x + a.w, b.x + b.w) - x), std::max(0.0f, std::min(a.y + a.h, b.y + b.h) - y)};
}

WidgetKind KindOf(const Widget& w)
{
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
    for (const auto& o : scene.Objects())
        if (!o->Parent()) Walk(*o, kNoClip, out);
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
    if (top < 0 || IsInteractive(items[std::size_t(top)].kind)) return top;
    for (const GameObject* o = &items[std::size_t(top)].widget->gameObject(); o; o = o->Parent())
        for (int j = int(items.size()) - 1; j >= 0; --j) {
            const CanvasItem& other = items[std::size_t(j)];
            if (IsInteractive(other.kind) && &other.widget->gameObject() == o) return j;
        }
    return -1;
}

Button* FrontCancelButton(Engine& engine)
{
    std::vector<CanvasItem> items;
    if (Scene* s = engine.ActiveScene()) CollectCanvas(*s, items);
    CollectCanvas(engine.Persistent(), items);
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const CanvasItem& item = items[std::size_t(i)];
        if (item.kind != WidgetKind::Button) continue;
        auto* b = static_cast<Button*>(item.widget);
        const UiRect shown = VisiblePart(item);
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
