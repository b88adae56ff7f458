#include "platform/canvas_items.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace sg {
namespace {

void Walk(const GameObject& o, std::vector<CanvasItem>& out)
{
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    for (const auto& c : o.Components()) {
        if (!c->IsEnabled() || c->IsDestroyed()) continue;
        if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back({w, KindOf(*w), w->CanvasRect()});
    }
    for (const GameObject* child : o.Children()) Walk(*child, out);
}

bool Contains(const UiRect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

bool Catches(const CanvasItem& item)
{
    if (IsInteractive(item.kind)) return true;
    if (item.kind != WidgetKind::Image) return false;
    const auto& image = static_cast<const Image&>(*item.widget);
    return image.color.a > 0.01f;
}

} // namespace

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
        if (!o->Parent()) Walk(*o, out);
}

int TopItemAt(const std::vector<CanvasItem>& items, float x, float y)
{
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const CanvasItem& item = items[std::size_t(i)];
        if (Contains(item.rect, x, y) && Catches(item)) return i;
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
        if (b->cancel && b->interactable && PointerTarget(items, item.rect.x + item.rect.w / 2, item.rect.y + item.rect.h / 2) == i)
            return b;
    }
    return nullptr;
}

} // namespace sg
