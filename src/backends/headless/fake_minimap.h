#pragma once
// Minimap, icon and compass of headless runs: plain state to inspect.

#include "platform/kits/minimap.h"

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
    void SetTarget(GameObject* target) override { m_target = target; }
    GameObject* Target() const override { return m_target; }

private:
    GameObject* m_target = nullptr;
};

class FakeCompass : public Compass {
public:
    void SetTarget(GameObject* target) override { m_target = target; }
    GameObject* Target() const override { return m_target; }

private:
    GameObject* m_target = nullptr;
};

} // namespace sg
