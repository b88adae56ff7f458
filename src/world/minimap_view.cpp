/*
 * Moves the dots of the corner map. Start creates two fixed pools of hidden images, and Update
 * hands them out in order to traffic near the minimap's target and to the police cars of the
 * mission's group, then hides the dots left over. Place centres an image on a world point through
 * ToMap. Until Start has run the pools are empty, so no car can get a dot.
 */
#include "world/minimap_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "modes/levels.h"
#include "platform/engine.h"
#include "platform/kits/minimap.h"
#include "platform/kits/traffic.h"
#include "platform/widgets.h"
#include "world/police_chase.h"

namespace sg {

namespace {
constexpr int kTrafficDots = 24;
constexpr int kPoliceDots = 4;
} // namespace

// Shifts the world square so its corner is zero, then scales metres to pixels. With halfSpan 260
// and size 200, x = 130 gives u = 390 * 200 / 520 = 150, and z = 130 gives v = 50, because v grows
// downwards as z falls. Points outside the square are clamped to the map's edge. halfSpan must not
// be zero.
void MinimapView::ToMap(float halfSpan, float size, float x, float z, float& u, float& v)
{
    const float scale = size / (2 * halfSpan);
    u = std::clamp((x + halfSpan) * scale, 0.0f, size);
    v = std::clamp((halfSpan - z) * scale, 0.0f, size);
}

void MinimapView::Start()
{
    Scene& scene = gameObject().GetScene();
    // Each dot starts hidden as a child of this object; Update only switches dots on and off and
    // creates none.
    auto pool = [&](const char* name, int count, float side, Color color, std::vector<Ref<Image>>& out) {
        for (int i = 0; i < count; ++i) {
            auto* d = scene.CreateObject(std::string(name) + " " + std::to_string(i), &gameObject())->AddComponent<Image>();
            d->rect = {0, 0, side, side};
            d->color = color;
            d->gameObject().SetActive(false);
            out.emplace_back(d);
        }
    };
    pool("TrafficDot", kTrafficDots, 5, {0.95f, 0.95f, 0.75f, 1}, m_traffic);
    pool("PoliceDot", kPoliceDots, 8, {0.2f, 0.45f, 1, 1}, m_police);
    // The player's dot on top of everything.
    if (dot) {
        // Detaching and attaching again puts the dot after the pool dots just created, so this has
        // to come after both pools.
        dot->gameObject().SetParent(nullptr, false);
        dot->gameObject().SetParent(&gameObject(), false);
    }
    m_levels = FindObjectOfType<Levels>();
}

void MinimapView::Place(Image& image, float x, float z) const
{
    float u = 0, v = 0;
    ToMap(halfSpan, size, x, z, u, v);
    // The rect holds a corner, so half the side is taken off: an 8 pixel dot at u = 150 gets x =
    // 146.
    image.rect.x = u - image.rect.w / 2;
    image.rect.y = v - image.rect.h / 2;
}

void MinimapView::Update()
{
    Minimap* map = Kits().minimap;
    GameObject* target = map ? map->Target() : nullptr;
    if (dot) {
        dot->gameObject().SetActive(target != nullptr);
        if (target) Place(*dot, target->Position().x, target->Position().z);
    }
    // Traffic near the player, as many as there are dots.
    std::size_t shown = 0;
    TrafficKit* traffic = Kits().traffic;
    GameObject* holder = traffic ? traffic->Holder() : nullptr;
    // Without a target or an active holder nothing is handed out, and the loop below hides all
    // traffic dots.
    if (target && holder && holder->ActiveInHierarchy()) {
        const Vec3 at = target->Position();
        for (GameObject* car : holder->Children()) {
            // Cars are taken in child order, not by distance, so with more than 24 in range the
            // first 24 found get the dots.
            if (shown == m_traffic.size()) break;
            const Vec3 p = car->Position();
            // The range is a square, not a circle: at 150, a car 140 m off on both axes still
            // shows.
            if (std::abs(p.x - at.x) > trafficRange || std::abs(p.z - at.z) > trafficRange) continue;
            if (Image* d = m_traffic[shown].get()) {
                Place(*d, p.x, p.z);
                d->gameObject().SetActive(true);
                ++shown;
            }
        }
    }
    for (std::size_t i = shown; i < m_traffic.size(); ++i)
        if (Image* d = m_traffic[i].get()) d->gameObject().SetActive(false);
    // The police of the running mission.
    shown = 0;
    GameObject* group = m_levels ? m_levels->PoliceObj.get() : nullptr;
    // Police dots flash red and blue, so they never pass for a marker.
    const Color flash = int(Time().time * 4) % 2 ? Color{0.95f, 0.15f, 0.1f, 1} : Color{0.2f, 0.45f, 1, 1};
    if (group)
        for (GameObject* car : group->Children()) {
            if (shown == m_police.size()) break;
            // Other children of the group take up no dot. Unlike traffic, police have no range
            // check, so a distant car still shows, at the map's edge if need be.
            if (!car->GetComponent<PoliceChase>()) continue;
            if (Image* d = m_police[shown].get()) {
                Place(*d, car->Position().x, car->Position().z);
                // The parity of int(time * 4) flips every quarter second: 0.3 s gives 1 and red,
                // 0.6 s gives 2 and blue.
                d->color = flash;
                d->gameObject().SetActive(true);
                ++shown;
            }
        }
    for (std::size_t i = shown; i < m_police.size(); ++i)
        if (Image* d = m_police[i].get()) d->gameObject().SetActive(false);
}

int MinimapView::TrafficDotsShown() const
{
    return int(std::count_if(m_traffic.begin(), m_traffic.end(), [](const Ref<Image>& d) { return d && d->gameObject().ActiveSelf(); }));
}

int MinimapView::PoliceDotsShown() const
{
    return int(std::count_if(m_police.begin(), m_police.end(), [](const Ref<Image>& d) { return d && d->gameObject().ActiveSelf(); }));
}

void MinimapView::Describe(Describer& d)
{
    SG_FIELD(d, dot);
    SG_FIELD(d, halfSpan);
    SG_FIELD(d, size);
    SG_FIELD(d, trafficRange);
    d.Computed("trafficDots", [this] { return FieldValue(TrafficDotsShown()); });
    d.Computed("policeDots", [this] { return FieldValue(PoliceDotsShown()); });
}

} // namespace sg
