#pragma once
// The drift heat map: where the player earned drift money, over every drive of the profile,
// stored per cell of the city under "DriftHeat" + profile name and drawn as a picture over the
// corner map (when the player switches it on) and over the full-screen map.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Image;
class Toggle;

/// Drift money per square cell of the city.
struct DriftHeat {
    static constexpr float kCellMetres = 16;
    /// Cells a stored map holds at most (a 2 km square city in 16 m cells is 15,625).
    static constexpr std::size_t kMaxCells = 20000;
    using Cell = std::pair<int, int>;
    std::map<Cell, std::int64_t> cells;

    /// Adds money earned at a world point; a new cell beyond kMaxCells is left out. The cell's
    /// money after it, or null when nothing was added.
    const std::int64_t* Add(float x, float z, std::int64_t money);
    static Cell CellAt(float x, float z);
    std::int64_t Max() const;
    /// "v1;cellX,cellZ,money;..."
    std::string Format() const;
    /// An unreadable text reads as an empty map.
    static DriftHeat Parse(std::string_view text);
    /// Paints the map into `picture` (transparent where nothing was earned; blue through yellow
    /// to red by the money, on a logarithmic scale up to `most`, the colour of `most` for more),
    /// the picture covering the square of half-side `halfSpan` metres centred on the origin, north
    /// (+z) up. A pixel shows the cell under its centre.
    void Paint(Texture& picture, float halfSpan, std::int64_t most) const;
    void Paint(Texture& picture, float halfSpan) const { Paint(picture, halfSpan, Max()); }
    /// Paints one cell's pixels over a picture painted with the same `halfSpan` and `most`.
    static void PaintCell(Texture& picture, float halfSpan, Cell cell, std::int64_t money, std::int64_t most);
};

class DriftHeatMap : public Component {
    SG_COMPONENT(DriftHeatMap)
public:
    /// The heat pictures on the corner map and on the full-screen map, and that map's panel.
    Image* cornerHeat = nullptr;
    Image* mapHeat = nullptr;
    GameObject* MapPanel = nullptr;
    /// The corner map's switch.
    Toggle* cornerToggle = nullptr;
    /// Half the side of the square the maps show, metres.
    float halfSpan = 260;
    /// While drift money keeps coming, the stored map is written at most this often (seconds), and
    /// whenever the city is left or the game goes to the background.
    float saveEvery = 15;
    DriftHeat heat;

    /// Drift money paid now, where the player's car is.
    void Earned(int money);
    /// Drift money paid at world point (x, z). Costs the same however large the map: one cell of
    /// the picture is painted, and the stored text waits for Save().
    void EarnedAt(float x, float z, int money);
    /// Stores the map if anything was earned since it was last stored.
    void Save();
    void OpenMap();
    void CloseMap();
    /// The corner map shows the heat or not.
    void ShowOnCorner(bool on);

    void Start() override;
    void Update() override;
    void OnDestroy() override { Save(); }
    void OnApplicationPause() override { Save(); }
    void Describe(Describer& d) override;

private:
    bool Shown() const;
    void Repaint();
    TexturePtr m_picture;
    /// The money the picture's colours are scaled to; a cell far above it calls for a repaint.
    std::int64_t m_paintedMost = 0;
    bool m_stale = false, m_unsaved = false;
    double m_saveAt = 0, m_repaintAt = 0;
};

} // namespace sg
