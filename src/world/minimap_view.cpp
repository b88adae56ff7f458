#include "world/minimap_view.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/kits/minimap.h"
#include "platform/widgets.h"

namespace sg {

void MinimapView::ToMap(float halfSpan, float size, float x, float z, float& u, float& v)
{
    const float scale = size / (2 * halfSpan);
    u = std::clamp((x + halfSpan) * scale, 0.0f, size);
    v = std::clamp((halfSpan - z) * scale, 0.0f, size);
}

void MinimapView::Update()
{
    Minimap* map = Kits().minimap;
    GameObject* target = map ? map->Target() : nullptr;
    if (!dot) return;
    dot->gameObject().SetActive(target != nullptr);
    if (!target) return;
    float u = 0, v = 0;
    const Vec3 p = target->Position();
    ToMap(halfSpan, size, p.x, p.z, u, v);
    dot->rect.x = u - dot->rect.w / 2;
    dot->rect.y = v - dot->rect.h / 2;
}

void MinimapView::Describe(Describer& d)
{
    SG_FIELD(d, dot);
    SG_FIELD(d, halfSpan);
    SG_FIELD(d, size);
}

} // namespace sg
