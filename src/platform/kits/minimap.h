#pragma once
// The minimap and compass widget kit: a map centred on a target object, icons of world objects
// on it, and a compass that points the way relative to its target.

#include "platform/fwd.h"
#include "platform/object_ref.h"

namespace sg {

/// One icon on the minimap (a mission marker).
class MinimapIcon {
public:
    virtual ~MinimapIcon() = default;
    /// Shows or hides the icon on the map.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};

class Minimap {
public:
    virtual ~Minimap() = default;
    /// The object the map follows (the player's car); null, or a target since destroyed, leaves
    /// the map still.
    virtual void SetTarget(Ref<GameObject> target) = 0;
    virtual Ref<GameObject> Target() const = 0;
};

class Compass {
public:
    virtual ~Compass() = default;
    /// The object whose position and heading the compass reads; null, or a target since
    /// destroyed, stops it.
    virtual void SetTarget(Ref<GameObject> target) = 0;
    virtual Ref<GameObject> Target() const = 0;
};

} // namespace sg
