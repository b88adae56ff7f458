/*
 * Copies the image marks of one map onto a larger one. Gather rebuilds the copies when the number
 * of source children changes, and Update then carries over position, colour and visibility each
 * frame.
 */
#include "world/map_mirror.h"

#include <algorithm>
#include <string_view>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace sg {

namespace {
bool DrawnByTheBigMap(std::string_view name) { return name.starts_with("MapRoad") || name == "CornerHeat"; }
} // namespace

void MapMirror::Gather()
{
    // The corner map adds its dot pools when it starts, after the big map is built: copies are
    // made whenever its children change, which is once or twice a drive.
    for (Mark& m : m_marks)
        if (m.to) GetEngine().Destroy(&m.to->gameObject());
    m_marks.clear();
    // Only the count is compared later, so swapping one child for another does not trigger a
    // rebuild.
    m_children = source->Children().size();
    for (GameObject* child : source->Children()) {
        auto* from = child->GetComponent<Image>();
        if (!from || DrawnByTheBigMap(child->name)) continue;
        auto* to = gameObject().GetScene().CreateObject("Big " + child->name, &gameObject())->AddComponent<Image>();
        to->sprite = from->sprite;
        m_marks.push_back({Ref<Image>(from), Ref<Image>(to)});
    }
}

void MapMirror::Update()
{
    if (!source) return;
    if (source->Children().size() != m_children) Gather();
    for (Mark& m : m_marks) {
        if (!m.from || !m.to) continue;
        const UiRect& r = m.from->rect;
        const float w = r.w * markScale, h = r.h * markScale;
        // Scales the centre by scale and the size by markScale. A mark at (10, 20) sized 8 by 8,
        // with scale 2 and markScale 1.5, becomes 12 by 12 at (22, 42).
        m.to->rect = {(r.x + r.w / 2) * scale - w / 2, (r.y + r.h / 2) * scale - h / 2, w, h};
        m.to->color = m.from->color;
        m.to->gameObject().SetActive(m.from->gameObject().ActiveSelf());
    }
}

int MapMirror::Shown() const
{
    return int(std::count_if(m_marks.begin(), m_marks.end(), [](const Mark& m) { return m.to && m.to->gameObject().ActiveSelf(); }));
}

void MapMirror::Describe(Describer& d)
{
    SG_FIELD(d, source);
    SG_FIELD(d, scale);
    SG_FIELD(d, markScale);
    d.Computed("shown", [this] { return FieldValue(Shown()); });
}

} // namespace sg
