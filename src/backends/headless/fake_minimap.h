#pragma once
// Minimap, icon and compass of headless runs: plain state to inspect. The targets are references,
// since a scene load destroys the car they follow before the next car sets itself as the target.

#include "platform/game_object.h"
#include "platform/kits/minimap.h"
#include "platform/object_ref.h"

namespace sg {

class FakeMinimapIcon : public MinimapIcon {
public:
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }

private:
    bool m_visible = true;
};

class FakeMinimap : public Minimap {
public:
    void SetTarget(Ref<GameObject> target) override { m_target = target; }
    Ref<GameObject> Target() const override { return m_target; }

private:
    Ref<GameObject> m_target;
};

class FakeCompass : public Compass {
public:
    void SetTarget(Ref<GameObject> target) override { m_target = target; }
    Ref<GameObject> Target() const override { return m_target; }

private:
    Ref<GameObject> m_target;
};

} // namespace sg
