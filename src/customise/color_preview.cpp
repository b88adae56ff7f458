/*
 * Keeps a car's paint materials and the save store in step. Awake writes the defaults, then Start
 * schedules the picker binding at 0.2 s and the full load at 0.3 s, so the load finds stored
 * values. After that the picker's event and the panel's calls change the slot in MatNum, on the
 * material and in the store together. Colour channels are stored under the per-slot Red, Green and
 * Blue keys, while the other settings are keyed by material name, so renaming a material loses its
 * settings.
 */
#include "customise/color_preview.h"

#include <cstddef>
#include <memory>

#include "core/keys.h"
#include "customise/car_custom.h"
#include "customise/color_picker_host.h"
#include "platform/engine.h"
#include "platform/kits/color_picker.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace sg {
namespace {

// Shared by SetTwoColour and LoadTwoColour, so a reloaded car looks as it did while being edited.
constexpr float kFresnelExponent = 0.4f;
constexpr float kGlassMetallic = 0.6f;

struct SlotDefault {
    int slot;
    Color color;
};

// Stored in this order; an alpha below 1 is the slot's first-start opacity ("CuttOff").
constexpr SlotDefault kFirstStartColours[] = {
    {1, {0.2f, 0.2f, 0.2f, 1}}, {2, {0, 0, 0, 0.4f}}, {4, {0.9f, 0.9f, 0.9f, 1}}, {5, {0.5f, 0, 0, 1}},
    {3, {0.9f, 0, 0, 1}},       {6, {0, 0, 0, 0.2f}}, {7, {0, 0, 0, 0.2f}},
};
// Slots whose alpha LoadClr takes from the store. Each has a default alpha below 1 above, so
// FirstStart has written a value for it.
constexpr int kTransparentSlots[] = {2, 6, 7};
// Slot 0 is in neither this list nor the defaults, so a load leaves its main colour as the
// material has it.
constexpr int kLoadedColourSlots[] = {4, 1, 2, 3, 5, 6, 7};
constexpr int kReflectiveSlots[] = {4, 1};

// The fallback is static because a reference is returned; a local string would be gone before the
// caller read it.
const std::string& KeyAt(const std::vector<std::string>& keys, int slot)
{
    static const std::string kNone;
    return slot >= 0 && std::size_t(slot) < keys.size() ? keys[std::size_t(slot)] : kNone;
}

} // namespace

// Null for a slot outside the list, which lets the editing methods ignore a bad MatNum. The list
// keeps ownership.
Material* ColorPreview::Slot(int slot) const
{
    if (slot < 0 || std::size_t(slot) >= previewGraphic.size()) return nullptr;
    return previewGraphic[std::size_t(slot)].get();
}

// The suffix gives a second colour its own three floats beside the main ones. Alpha is always 1,
// so opacity has to be applied afterwards.
Color ColorPreview::StoredColor(int slot, std::string_view suffix) const
{
    auto channel = [&](const std::vector<std::string>& keys) { return Store().GetFloat(KeyAt(keys, slot) + std::string(suffix)); };
    return {channel(Red), channel(Green), channel(Blue), 1};
}

void ColorPreview::StoreColor(int slot, const Color& c, std::string_view suffix)
{
    Store().SetFloat(KeyAt(Red, slot) + std::string(suffix), c.r);
    Store().SetFloat(KeyAt(Green, slot) + std::string(suffix), c.g);
    Store().SetFloat(KeyAt(Blue, slot) + std::string(suffix), c.b);
}

// Writes the shader values and the stored flag together, because LoadTwoColour decides from that
// flag at the next load.
void ColorPreview::SetTwoColour(Material& m, bool on)
{
    m.SetFloat("_FresnelScale", on ? 1.0f : 0.0f);
    m.SetFloat("_FresnelPaintExponent", on ? kFresnelExponent : 0.0f);
    Store().SetInt(keys::HasFresnel(m.name), on ? 1 : 0);
}

void ColorPreview::Awake() { FirstStart(); }

void ColorPreview::Start()
{
    // The strings are method names, so renaming FindCP or LoadClr means changing them here too.
    Invoke("FindCP", 0.2f);
    Invoke("LoadClr", 0.3f);
}

void ColorPreview::OnDestroy()
{
    // The handler captures this component, so it must leave the picker's event before the
    // component goes.
    if (colorPicker) colorPicker->ColorChanged().Unsubscribe(m_subscription);
    colorPicker = nullptr;
}

void ColorPreview::FirstStart()
{
    // Slots 1 to 7 are dereferenced unchecked below, so the list must be full length and hold no
    // empty entries.
    if (previewGraphic.size() < kSlotCount) {
        LogError("paint", "car " + gameObject().name + " lists fewer than 8 paint slots");
        return;
    }
    SaveStore& store = Store();
    auto setGlassMetallic = [this] {
        Slot(6)->SetFloat("_Metallic", kGlassMetallic);
        Slot(7)->SetFloat("_Metallic", kGlassMetallic);
    };
    const std::string& interiorMarker = Slot(kInteriorSlot)->name;
    if (store.GetInt(keys::PaintDefaults(interiorMarker)) == 0) {
        for (const SlotDefault& d : kFirstStartColours) StoreColor(d.slot, d.color);
        // With the table above, slot 2 stores 0.4 and slots 6 and 7 store 0.2; the opaque slots
        // store no opacity.
        for (const SlotDefault& d : kFirstStartColours)
            if (d.color.a < 1) store.SetFloat(keys::CuttOff(Slot(d.slot)->name), d.color.a);
        setGlassMetallic();
        // Set after the values, so the marker never stands for defaults that were not written.
        store.SetInt(keys::PaintDefaults(interiorMarker), 1);
    }
    // A second marker, checked on its own: a store that already has the interior marker but not
    // this one gets the glass setting without its colours being reset.
    const std::string& glassMarker = Slot(7)->name;
    if (store.GetInt(keys::PaintDefaults(glassMarker)) == 0) {
        setGlassMetallic();
        store.SetInt(keys::PaintDefaults(glassMarker), 1);
    }
}

void ColorPreview::FindCP()
{
    ColorPicker* picker = nullptr;
    if (gameObject().GetScene().BuildIndex() == CarCustom::kGarageScene) {
        if (auto* host = FindObjectOfType<ColorPickerHost>()) picker = host->picker;
    } else {
        picker = Kits().colorPicker;
    }
    // The panel calls FindCP again after Start did. Without dropping the old subscription first,
    // one pick would be handled twice.
    if (colorPicker) colorPicker->ColorChanged().Unsubscribe(m_subscription);
    colorPicker = picker;
    if (!colorPicker) return;
    // The handler checks this life token before touching the component, so an event that comes
    // after its end does nothing.
    std::weak_ptr<const bool> life = Life();
    m_subscription = colorPicker->ColorChanged().Subscribe([this, life](Color c) {
        if (!life.expired()) OnColorChanged(c);
    });
}

void ColorPreview::LoadTwoColour(int slot)
{
    Material* m = Slot(slot);
    if (!m) return;
    if (Store().GetInt(keys::HasFresnel(m->name)) == 1) {
        m->SetFloat("_FresnelScale", 1);
        m->SetFloat("_FresnelPaintExponent", kFresnelExponent);
        m->SetColor("_SecondaryPaint", StoredColor(slot, keys::kSecondPaint));
    } else {
        // Also writes the flag as 0, so a car with no stored choice gets an explicit one.
        SetTwoColour(*m, false);
    }
}

void ColorPreview::LoadClr()
{
    if (previewGraphic.size() < kSlotCount) return;
    SaveStore& store = Store();
    LoadTwoColour(kBodySlot);
    // StoredColor returns alpha 1, so this has to run before the opacity loop, which would
    // otherwise be overwritten.
    for (int slot : kLoadedColourSlots) Slot(slot)->SetMainColor(StoredColor(slot));
    for (int slot : kTransparentSlots) {
        Material& m = *Slot(slot);
        // Reads back the colour just set and replaces its alpha alone: with the defaults, slot 2
        // ends as black at 0.4.
        Color c = m.color();
        c.a = store.GetFloat(keys::CuttOff(m.name));
        m.SetMainColor(c);
    }
    for (int slot : kReflectiveSlots) {
        Material& m = *Slot(slot);
        m.SetFloat("_ReflectionIntensity", store.GetFloat(keys::ReflectionIntensity(m.name)));
    }
    for (int slot : kReflectiveSlots) {
        Material& m = *Slot(slot);
        const int index = store.GetInt(keys::MatcapTexture(m.name));
        // An index outside the picture list is logged and the material keeps its present matcap.
        if (index >= 0 && std::size_t(index) < MaterialReflect.size()) m.SetTexture("_MatcapTexture", MaterialReflect[std::size_t(index)]);
        else LogError("paint", "car " + gameObject().name + " has no matcap picture " + std::to_string(index));
    }
    LoadTwoColour(1);
}

void ColorPreview::SetMaterialNum(int slot)
{
    MatNum = slot;
    // Without this reset, the first pick on the new slot could land in its secondary colour.
    ColorOne = false;
}

void ColorPreview::OnColorChanged(const Color& c)
{
    Material* m = Slot(MatNum);
    if (!m) return;
    if (ColorOne) {
        m->SetColor("_SecondaryPaint", c);
        StoreColor(MatNum, c, keys::kSecondPaint);
    } else {
        // The alpha is not stored: transparent slots take theirs back from "CuttOff" at the next load.
        m->SetMainColor(c);
        StoreColor(MatNum, c);
    }
}

// Zero returns to editing the main colour but leaves two-colour paint on; Body2Colors(0) is what
// turns it off.
void ColorPreview::BodyColors(int second)
{
    ColorOne = second != 0;
    if (Material* m = Slot(MatNum)) SetTwoColour(*m, true);
}

// Turning it off leaves the stored secondary colour in place; just the flag and the shader values
// change.
void ColorPreview::Body2Colors(int on)
{
    ColorOne = on != 0;
    if (Material* m = Slot(MatNum)) SetTwoColour(*m, on != 0);
}

void ColorPreview::ChangeMaterialReflect(int index)
{
    Material* m = Slot(MatNum);
    if (!m) return;
    // Checked before anything is written, so the store keeps the last valid index.
    if (index < 0 || std::size_t(index) >= MaterialReflect.size()) {
        LogError("paint", "car " + gameObject().name + " has no matcap picture " + std::to_string(index));
        return;
    }
    m->SetTexture("_MatcapTexture", MaterialReflect[std::size_t(index)]);
    Store().SetInt(keys::MatcapTexture(m->name), index);
}

void ColorPreview::SetMaterialReflect(float value)
{
    Material* m = Slot(MatNum);
    if (!m) return;
    m->SetFloat("_ReflectionIntensity", value);
    Store().SetFloat(keys::ReflectionIntensity(m->name), value);
}

// LoadClr reads this value back for slots 2, 6 and 7 alone.
void ColorPreview::SetMaterialTransparent(float value)
{
    Material* m = Slot(MatNum);
    if (!m) return;
    Color c = m->color();
    c.a = value;
    m->SetMainColor(c);
    Store().SetFloat(keys::CuttOff(m->name), value);
}

// Acts on the window slot whichever slot is being edited, and leaves MatNum unchanged.
void ColorPreview::SetGlassVinyl()
{
    Material* m = Slot(kWindowSlot);
    if (!m) return;
    m->SetMainColor({1, 1, 1, 0.9f});
    if (auto* car = GetComponent<CarCustom>(); car && car->GlassMatIn) car->GlassMatIn->SetMainColor({1, 1, 1, 0.7f});
    Store().SetFloat(keys::CuttOff(m->name), 0.9f);
}

void ColorPreview::Describe(Describer& d)
{
    SG_FIELD(d, MatNum);
    SG_FIELD(d, ColorOne);
    SG_FIELD(d, Red);
    SG_FIELD(d, Green);
    SG_FIELD(d, Blue);
    // The edited slot as the materials show it, for scripts and the inspector.
    d.Computed("editedColor", [this]() -> FieldValue {
        Material* m = Slot(MatNum);
        return m ? m->color() : Color{};
    });
    d.Computed("editedSecondary", [this]() -> FieldValue {
        Material* m = Slot(MatNum);
        return m ? m->GetColor("_SecondaryPaint") : Color{};
    });
    d.Computed("editedFresnel", [this]() -> FieldValue {
        Material* m = Slot(MatNum);
        return m ? m->GetFloat("_FresnelScale") : 0.0f;
    });
    SG_OP(d, FirstStart);
    SG_OP(d, FindCP);
    SG_OP(d, LoadClr);
    SG_OP(d, SetMaterialNum);
    SG_OP(d, BodyColors);
    SG_OP(d, Body2Colors);
    SG_OP(d, ChangeMaterialReflect);
    SG_OP(d, SetMaterialReflect);
    SG_OP(d, SetMaterialTransparent);
    SG_OP(d, SetGlassVinyl);
}

} // namespace sg
