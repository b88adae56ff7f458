#include "platform/kits/decal.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace sg {

void Decal::Awake() { EnsureSheet(); }

void Decal::EnsureSheet()
{
    if (m_sheet) return;
    if (!m_material) {
        m_material = std::make_shared<Material>("Decal");
        // Just under full opacity, so the picture's own transparency is blended.
        m_material->SetMainColor({1, 1, 1, 0.99f});
    }
    m_sheet = gameObject().GetScene().CreateObject("DecalSheet", &gameObject());
    // A hair in front of the surface the projector faces, so it never fights with it.
    m_sheet->localPosition = {0, 0, -0.004f};
    auto* r = m_sheet->AddComponent<MeshRenderer>();
    r->mesh.kind = MeshKind::Box;
    r->mesh.size = {1, 1, 0.001f};
    r->materials = {m_material};
    r->castShadows = false;
}

void Decal::SetEnabled(bool enabled) { m_on = enabled; }

std::shared_ptr<Texture> Decal::ProjectedPicture() const { return m_material ? m_material->mainTexture() : nullptr; }

void Decal::SetProjectedPicture(std::shared_ptr<Texture> picture)
{
    if (!m_material) {
        m_material = std::make_shared<Material>("Decal");
        m_material->SetMainColor({1, 1, 1, 0.99f});
    }
    m_material->SetMainTexture(std::move(picture));
}

void Decal::Describe(Describer& d)
{
    d.Computed("enabled", [this]() -> FieldValue { return m_on; });
    d.Computed("layerMask", [this]() -> FieldValue { return int(m_mask); });
}

} // namespace sg
