#include "world/drift_heat_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/keys.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {

constexpr int kPictureSide = 128;

int CellOf(float metres) { return int(std::floor(metres / DriftHeat::kCellMetres)); }

Color Ramp(float t)
{
    // Blue (a little) through yellow to red (the most).
    const Color cold{0.2f, 0.45f, 1, 0.45f}, warm{1, 0.9f, 0.1f, 0.7f}, hot{1, 0.12f, 0.05f, 0.85f};
    auto mix = [](const Color& a, const Color& b, float k) {
        return Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
    };
    return t < 0.5f ? mix(cold, warm, t * 2) : mix(warm, hot, (t - 0.5f) * 2);
}

std::string HeatKey(const SaveStore& store) { return keys::Join(keys::kDriftHeat, keys::ProfileName(store)); }

} // namespace

void DriftHeat::Add(float x, float z, std::int64_t money)
{
    if (money <= 0 || !std::isfinite(x) || !std::isfinite(z) || std::abs(x) > 1e6f || std::abs(z) > 1e6f) return;
    const std::pair<int, int> cell{CellOf(x), CellOf(z)};
    auto it = cells.find(cell);
    if (it == cells.end()) {
        if (cells.size() >= kMaxCells) return;
        it = cells.emplace(cell, 0).first;
    }
    it->second = it->second > std::numeric_limits<std::int64_t>::max() - money ? std::numeric_limits<std::int64_t>::max()
                                                                                 : it->second + money;
}

std::int64_t DriftHeat::Max() const
{
    std::int64_t m = 0;
    for (auto& [cell, money] : cells) m = std::max(m, money);
    return m;
}

std::string DriftHeat::Format() const
{
    std::string s = "v1";
    for (auto& [cell, money] : cells)
        s += ";" + std::to_string(cell.first) + "," + std::to_string(cell.second) + "," + std::to_string(money);
    return s;
}

DriftHeat DriftHeat::Parse(std::string_view text)
{
    DriftHeat h;
    if (text.substr(0, 2) != "v1") return h;
    std::size_t pos = 2;
    while (pos < text.size() && text[pos] == ';') {
        ++pos;
        std::int64_t v[3] = {};
        for (int k = 0; k < 3; ++k) {
            auto [p, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), v[k]);
            if (ec != std::errc()) return DriftHeat{};
            pos = std::size_t(p - text.data());
            if (k < 2) {
                if (pos >= text.size() || text[pos] != ',') return DriftHeat{};
                ++pos;
            }
        }
        if (v[2] <= 0 || std::abs(v[0]) > 1000000 || std::abs(v[1]) > 1000000 || h.cells.size() >= kMaxCells) return DriftHeat{};
        h.cells[{int(v[0]), int(v[1])}] = v[2];
    }
    return pos == text.size() ? h : DriftHeat{};
}

void DriftHeat::Paint(Texture& picture, float halfSpan) const
{
    picture.Fill({0, 0, 0, 0});
    const std::int64_t most = Max();
    if (most <= 0 || halfSpan <= 0) {
        ++picture.version;
        return;
    }
    const float perPixel = 2 * halfSpan / float(picture.width);
    const float scale = 1.0f / std::log1p(float(most));
    for (auto& [cell, money] : cells) {
        const Color c = Ramp(std::log1p(float(money)) * scale);
        // The cell's square in pixels; rows run from the north edge (+z) down.
        const float x0 = float(cell.first) * kCellMetres, z0 = float(cell.second) * kCellMetres;
        const int px0 = int(std::floor((x0 + halfSpan) / perPixel)), px1 = int(std::ceil((x0 + kCellMetres + halfSpan) / perPixel));
        const int py0 = int(std::floor((halfSpan - z0 - kCellMetres) / perPixel)), py1 = int(std::ceil((halfSpan - z0) / perPixel));
        for (int y = std::max(py0, 0); y < std::min(py1, picture.height); ++y)
            for (int x = std::max(px0, 0); x < std::min(px1, picture.width); ++x) picture.SetPixel(x, y, c);
    }
    ++picture.version;
}

void DriftHeatMap::Start()
{
    heat = DriftHeat::Parse(Store().GetString(HeatKey(Store())));
    m_picture = std::make_shared<Texture>("DriftHeat", kPictureSide, kPictureSide);
    for (Image* image : {cornerHeat, mapHeat})
        if (image) image->sprite = m_picture;
    Repaint();
    ShowOnCorner(cornerToggle && cornerToggle->isOn());
    if (MapPanel) MapPanel->SetActive(false);
}

void DriftHeatMap::Earned(int money)
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* object = car ? car->Object() : nullptr;
    if (!object || money <= 0) return;
    const Vec3 at = object->Position();
    heat.Add(at.x, at.z, money);
    Store().SetString(HeatKey(Store()), heat.Format());
    Repaint();
}

void DriftHeatMap::Repaint()
{
    if (m_picture) heat.Paint(*m_picture, halfSpan);
}

void DriftHeatMap::OpenMap()
{
    if (MapPanel) MapPanel->SetActive(true);
}

void DriftHeatMap::CloseMap()
{
    if (MapPanel) MapPanel->SetActive(false);
}

void DriftHeatMap::ShowOnCorner(bool on)
{
    if (cornerHeat) cornerHeat->gameObject().SetActive(on);
}

void DriftHeatMap::Describe(Describer& d)
{
    SG_FIELD(d, cornerHeat);
    SG_FIELD(d, mapHeat);
    SG_FIELD(d, MapPanel);
    SG_FIELD(d, cornerToggle);
    SG_FIELD(d, halfSpan);
    d.Computed("cells", [this] { return FieldValue{int(heat.cells.size())}; });
    d.Computed("mostMoney", [this] { return FieldValue{int(std::min<std::int64_t>(heat.Max(), 2147483647))}; });
    SG_OP(d, OpenMap);
    SG_OP(d, CloseMap);
    SG_OP(d, ShowOnCorner);
}

} // namespace sg
