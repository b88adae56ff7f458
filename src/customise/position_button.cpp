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
    auto* widget = GetComponent<Widget>();
    Camera* camera = MainCamera(GetEngine());
    if (!anchor || !widget || !camera) return;
    GameObject& self = gameObject();
    self.SetPosition(anchor->Position());
    Vec2 p;
    const bool seen = WorldToCanvas(*camera, anchor->Position(), p);
    // Off screen, a button is moved out of the canvas rather than hidden: showing and hiding is
    // the panel's business.
    if (!seen) p = {-1000, -1000};
    widget->rect.x = p.x - widget->rect.w * 0.5f;
    widget->rect.y = p.y - widget->rect.h * 0.5f;
}

void PositionButton::Describe(Describer& d)
{
    SG_FIELD(d, _posName);
    d.Computed("_targetTransform", [this]() -> FieldValue { return _targetTransform.get(); });
    SG_OP(d, SetPos);
}

} // namespace sg
