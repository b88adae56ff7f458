#pragma once
// The car's paint: eight paint slots whose colour, two-colour paint, matcap picture, reflection
// strength and opacity the player chooses, stored per car and re-applied at every spawn.

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/kits/kit_event.h"
#include "platform/media.h"

namespace sg {

class ColorPicker;

class ColorPreview : public Component {
    SG_COMPONENT(ColorPreview)
public:
    /// Paint slot roles the load and the panel rely on.
    static constexpr int kSlotCount = 8;
    static constexpr int kWindowSlot = 2;
    static constexpr int kInteriorSlot = 3;
    static constexpr int kBodySlot = 4;
    static constexpr int kUnderglowSlot = 5;

    /// The paint slots 0..7.
    std::vector<MaterialPtr> previewGraphic;
    /// The matcap pictures the player chooses from.
    std::vector<TexturePtr> MaterialReflect;
    /// The slot being edited; 0 when the car spawns.
    int MatNum = 0;
    /// The picker this car listens to.
    ColorPicker* colorPicker = nullptr;
    /// True while the secondary colour of two-colour paint is being edited.
    bool ColorOne = false;
    /// Per slot, the save-store keys of the red, green and blue channel of its main colour.
    std::vector<std::string> Red, Green, Blue;

    /// Stores the first-start paint defaults once per car, and the glass metallic setting.
    void FirstStart();
    /// Binds to the scene's colour picker.
    void FindCP();
    /// Re-applies all stored paint.
    void LoadClr();
    /// Chooses the slot to edit, main colour first.
    void SetMaterialNum(int slot);
    /// Paints the edited slot with a picked colour (channels 0..1).
    void OnColorChanged(const Color& c);
    /// Two-colour paint on; edits the secondary colour when `second` is non-zero.
    void BodyColors(int second);
    /// Two-colour paint on or off.
    void Body2Colors(int on);
    /// Chooses a matcap picture by index.
    void ChangeMaterialReflect(int index);
    /// Reflection strength.
    void SetMaterialReflect(float value);
    /// Opacity of the edited slot's main colour.
    void SetMaterialTransparent(float value);
    /// The windows' settings under a window vinyl: light glass at opacity 0.9, stored.
    void SetGlassVinyl();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    Material* Slot(int slot) const;
    Color StoredColor(int slot, std::string_view suffix = {}) const;
    void StoreColor(int slot, const Color& c, std::string_view suffix = {});
    void SetTwoColour(Material& m, bool on);
    void LoadTwoColour(int slot);
    SubscriptionId m_subscription = 0;
};

} // namespace sg
