#pragma once
// The big map's markers: the corner map's icons and dots at the big map's scale.

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class GameObject;
class Image;

/// While its map is shown, every icon and dot of the corner map (landmarks, missions, traffic, police
/// and the player; not its roads or drift heat, which the big map draws itself) shows at the same
/// place of the big map, shown or hidden as it is there.
class MapMirror : public Component {
    SG_COMPONENT(MapMirror)
public:
    /// The corner map.
    Ref<GameObject> source;
    /// Side of this map over side of the corner map.
    float scale = 1;
    /// How much larger a marker is drawn than on the corner map (less than `scale`, so a marker
    /// stays a marker).
    float markScale = 1.5f;

    void Update() override;
    void Describe(Describer& d) override;

    /// Markers shown now, for tests.
    int Shown() const;

private:
    struct Mark {
        Ref<Image> from, to;
    };
    void Gather();
    std::vector<Mark> m_marks;
    std::size_t m_children = 0;
};

} // namespace sg
