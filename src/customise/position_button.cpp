#include "customise/position_button.h"

#include "platform/engine.h"
#include "platform/view.h"
#include "platform/widgets.h"

namespace sg {

void PositionButton::Start() { SetPos(); }

void PositionButton::SetPos()
{
    _targetTransform = Find(_posName);
    Follow();
}

void PositionButton::LateUpdate() { Follow(); }

void PositionButton::Follow()
{
    if (!_targetTransform) _targetTransform = Find(_posName);
    GameObject* anchor = _targetTransform.get();
    if (!anchor) return;
    GameObject& self = gameObject();
    self.SetPosition(anchor->Position());
    // A button of the 3D scene stands at its anchor; a widget goes where the anchor is seen.
    auto* widget = GetComponent<Widget>();
    Camera* camera = MainCamera(GetEngine());
    if (!widget || !camera) return;
    Vec2 p;
    const bool seen = WorldToCanvas(*camera, anchor->Position(), p);
    // Off screen, a button is moved out of the canvas rather than hidden: showing and hiding is
    // the panel's business.
    if (!seen) p = {-1000, -1000};
    widget->PlaceOnCanvas(p.x - widget->rect.w * 0.5f, p.y - widget->rect.h * 0.5f);
    // Anchors close together on screen would stack their buttons: a button steps down past the
    // shown buttons placed before it, so each stays pressable.
    GameObject* parent = self.Parent();
    if (!seen || !parent) return;
    auto overlaps = [](const UiRect& a, const UiRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        for (GameObject* sibling : parent->Children()) {
            if (sibling == &self) break;
            if (!sibling->ActiveInHierarchy() || !sibling->GetComponent<PositionButton>()) continue;
            const auto* other = sibling->GetComponent<Widget>();
            if (other && overlaps(widget->rect, other->rect)) {
                widget->rect.y = other->rect.y + other->rect.h + 2;
                moved = true;
            }
        }
        if (!moved) break;
    }
}

void PositionButton::Describe(Describer& d)
{
    SG_FIELD(d, _posName);
    d.Computed("_targetTransform", [this]() -> FieldValue { return _targetTransform.get(); });
    SG_OP(d, SetPos);
}

} // namespace sg
