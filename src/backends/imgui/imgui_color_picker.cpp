/*
 * Draws the colour picker near the window's top right corner from the stored colour, and stores
 * and announces a new colour only when the player changes it.
 */
#include "backends/imgui/imgui_color_picker.h"

#include <imgui.h>

namespace sg {

void ImguiColorPicker::Build(float scale, bool interactive)
{
    if (!m_visible) return;
    const ImGuiIO& io = ImGui::GetIO();
    // The offset is the width plus a margin of 20 units: at scale 2 on a 1920 pixel display the
    // window runs from 1260 to 1880.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 330 * scale, 110 * scale), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(310 * scale, 300 * scale), ImGuiCond_Always);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (!interactive) flags |= ImGuiWindowFlags_NoInputs;
    ImGui::Begin("##colorpicker", nullptr, flags);
    float rgba[4] = {m_color.r, m_color.g, m_color.b, m_color.a};
    ImGui::SetNextItemWidth(-1);
    const bool changed = ImGui::ColorPicker4("##paint", rgba,
                                             ImGuiColorEditFlags_PickerHueWheel | ImGuiColorEditFlags_NoSidePreview |
                                                 ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoAlpha |
                                                 ImGuiColorEditFlags_NoLabel);
    // Asked before End(), while the picker is still ImGui's current window.
    m_hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
    ImGui::End();
    if (changed && interactive) {
        // Stored before firing, so a listener that reads CurrentColor() gets the new colour.
        m_color = {rgba[0], rgba[1], rgba[2], rgba[3]};
        m_colorChanged.Fire(m_color);
    }
}

} // namespace sg
