/*
 * Adds drift money to a sorted map of 16 m cells and keeps a 128-pixel picture of it in step. A
 * payout reaches EarnedAt, which raises one cell, repaints that cell's pixels on the scale of the
 * last whole paint and marks the map unsaved. Update later stores the text, and repaints
 * everything once the scale is outgrown and a map is on screen. Start has to come first: it
 * replaces the cells with the stored ones and creates the picture that both images share.
 */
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
/// While the corner map shows the heat, a whole repaint comes at most this often (seconds).
constexpr double kRepaintEvery = 5;

// Rounds down, not towards zero, so cells keep one size across the origin: -1 m falls in cell -1,
// where a plain cast would put it in cell 0 together with +1 m.
int CellOf(float metres) { return int(std::floor(metres / DriftHeat::kCellMetres)); }

// Expects t from 0 to 1 and does not clamp it; 0.25 lies halfway between blue and yellow.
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

DriftHeat::Cell DriftHeat::CellAt(float x, float z) { return {CellOf(x), CellOf(z)}; }

const std::int64_t* DriftHeat::Add(float x, float z, std::int64_t money)
{
    // Tested before CellAt, because casting a non-finite or huge float to int is undefined. A
    // million metres gives cell 62,500 at most, well inside the range Parse accepts.
    if (money <= 0 || !std::isfinite(x) || !std::isfinite(z) || std::abs(x) > 1e6f || std::abs(z) > 1e6f) return nullptr;
    auto it = cells.find(CellAt(x, z));
    if (it == cells.end()) {
        // A full map still adds to the cells it holds.
        if (cells.size() >= kMaxCells) return nullptr;
        it = cells.emplace(CellAt(x, z), 0).first;
    }
    // Stops at the largest 64-bit value; the test subtracts, so it cannot overflow itself as long
    // as money is positive.
    it->second = it->second > std::numeric_limits<std::int64_t>::max() - money ? std::numeric_limits<std::int64_t>::max()
                                                                                 : it->second + money;
    return &it->second;
}

std::int64_t DriftHeat::Max() const
{
    std::int64_t m = 0;
    for (auto& [cell, money] : cells) m = std::max(m, money);
    return m;
}

// Cell (-2, 3) with 150 gives "v1;-2,3,150"; a map with no cells gives "v1".
std::string DriftHeat::Format() const
{
    std::string s = "v1";
    s.reserve(2 + cells.size() * 16);
    char number[24];
    auto put = [&](std::int64_t v) {
        const auto [end, ec] = std::to_chars(number, number + sizeof number, v);
        s.append(number, end);
    };
    for (auto& [cell, money] : cells) {
        s += ';';
        put(cell.first);
        s += ',';
        put(cell.second);
        s += ',';
        put(money);
    }
    return s;
}

// All or nothing: one bad record drops the cells read before it too. If a cell is listed twice,
// the later one wins.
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
        // The range is checked while the values are still 64-bit, before the casts to int.
        if (v[2] <= 0 || std::abs(v[0]) > 1000000 || std::abs(v[1]) > 1000000 || h.cells.size() >= kMaxCells) return DriftHeat{};
        h.cells[{int(v[0]), int(v[1])}] = v[2];
    }
    return pos == text.size() ? h : DriftHeat{};
}

namespace {

/// The pixels [from, to) whose centres lie in the metres [lo, lo + kCellMetres) along one axis of
/// a picture starting at `origin` metres, `perPixel` metres a pixel.
std::pair<int, int> PixelSpan(float lo, float origin, float perPixel, int side)
{
    // Pixel i has its centre at origin + (i + 0.5) * perPixel, hence the half. With a half-span of
    // 260 m, a pixel is 4.0625 m and cell 0 takes columns 64 to 67. Neighbouring cells share a
    // bound, so they neither overlap nor leave a gap, and a cell outside the picture gets an empty
    // span.
    auto first = [&](float metres) { return int(std::ceil((metres - origin) / perPixel - 0.5f)); };
    return {std::clamp(first(lo), 0, side), std::clamp(first(lo + DriftHeat::kCellMetres), 0, side)};
}

void Square(Texture& picture, float halfSpan, DriftHeat::Cell cell, const Color& c)
{
    const float perPixel = 2 * halfSpan / float(picture.width);
    // Columns run west to east; rows from the north edge (+z) down, so a cell's rows are found by
    // its span measured southwards from that edge.
    const float x0 = float(cell.first) * DriftHeat::kCellMetres, z0 = float(cell.second) * DriftHeat::kCellMetres;
    const auto [px0, px1] = PixelSpan(x0, -halfSpan, perPixel, picture.width);
    // Negating z turns the axis southwards: cell row 0, 0 to 16 m north, becomes -16 to 0 and
    // fills pixel rows 60 to 63, just above the middle.
    const auto [py0, py1] = PixelSpan(-z0 - DriftHeat::kCellMetres, -halfSpan, perPixel, picture.height);
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) picture.SetPixel(x, y, c);
}

// With a most of 9,999, a cell of 99 lands at ln 100 / ln 10,000 = 0.5, which is yellow.
float Scale(std::int64_t most) { return most > 0 ? 1.0f / std::log1p(float(most)) : 0; }

// A scale of 0 means the picture was painted from an empty map, so the first money shows in the
// hottest colour until the next whole repaint.
Color HeatColour(std::int64_t money, float scale) { return Ramp(scale > 0 ? std::min(1.0f, std::log1p(float(money)) * scale) : 1); }

} // namespace

void DriftHeat::PaintCell(Texture& picture, float halfSpan, Cell cell, std::int64_t money, std::int64_t most)
{
    if (halfSpan <= 0 || picture.width <= 0) return;
    Square(picture, halfSpan, cell, HeatColour(money, Scale(most)));
    ++picture.version;
}

void DriftHeat::Paint(Texture& picture, float halfSpan, std::int64_t most) const
{
    picture.Fill({0, 0, 0, 0});
    if (most > 0 && halfSpan > 0 && picture.width > 0) {
        const float scale = Scale(most);
        for (auto& [cell, money] : cells) Square(picture, halfSpan, cell, HeatColour(money, scale));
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
    if (!object) return;
    const Vec3 at = object->Position();
    EarnedAt(at.x, at.z, money);
}

void DriftHeatMap::EarnedAt(float x, float z, int money)
{
    const std::int64_t* total = heat.Add(x, z, money);
    // A refused payout must set neither the unsaved nor the stale flag.
    if (!total) return;
    const double now = GetEngine().clock.unscaledTime;
    // Only the first unsaved payout sets the deadline. If later ones moved it, steady earning
    // would put the save off for good.
    if (!m_unsaved) m_saveAt = now + saveEvery;
    m_unsaved = true;
    if (m_picture) DriftHeat::PaintCell(*m_picture, halfSpan, DriftHeat::CellAt(x, z), *total, m_paintedMost);
    // Past a quarter above the hottest cell painted, the colours of the others no longer match it
    // (a quarter is a few hundredths of the logarithmic scale): the whole map is painted again, when
    // it is next on screen.
    if (double(*total) > 1.25 * double(m_paintedMost)) m_stale = true;
}

void DriftHeatMap::Save()
{
    if (!m_unsaved) return;
    m_unsaved = false;
    Store().SetString(HeatKey(Store()), heat.Format());
}

bool DriftHeatMap::Shown() const
{
    return (MapPanel && MapPanel->ActiveInHierarchy()) || (cornerHeat && cornerHeat->gameObject().ActiveInHierarchy());
}

void DriftHeatMap::Update()
{
    const double now = GetEngine().clock.unscaledTime;
    if (m_unsaved && now >= m_saveAt) Save();
    // A stale picture waits here while neither map is shown; OpenMap and ShowOnCorner repaint it
    // at once, without the five-second limit.
    if (m_stale && now >= m_repaintAt && Shown()) Repaint();
}

// m_paintedMost has to change together with the picture, since EarnedAt colours single cells by
// it. After a paint at 1,000, a cell passing 1,250 makes the picture stale.
void DriftHeatMap::Repaint()
{
    if (!m_picture) return;
    m_paintedMost = heat.Max();
    heat.Paint(*m_picture, halfSpan, m_paintedMost);
    m_stale = false;
    m_repaintAt = GetEngine().clock.unscaledTime + kRepaintEvery;
}

void DriftHeatMap::OpenMap()
{
    if (m_stale) Repaint();
    if (MapPanel) MapPanel->SetActive(true);
}

void DriftHeatMap::CloseMap()
{
    if (MapPanel) MapPanel->SetActive(false);
}

void DriftHeatMap::ShowOnCorner(bool on)
{
    if (on && m_stale) Repaint();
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
    // The 64-bit total is capped before the cast, so it cannot wrap to a negative int.
    d.Computed("mostMoney", [this] { return FieldValue{int(std::min<std::int64_t>(heat.Max(), 2147483647))}; });
    SG_OP(d, OpenMap);
    SG_OP(d, CloseMap);
    SG_OP(d, ShowOnCorner);
    SG_OP(d, Save);
}

} // namespace sg
