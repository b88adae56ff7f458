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
    std::map<std::pair<int, int>, std::int64_t> cells;

    /// Adds money earned at a world point; a new cell beyond kMaxCells is left out.
    void Add(float x, float z, std::int64_t money);
    std::int64_t Max() const;
    /// "v1;cellX,cellZ,money;..."
    std::string Format() const;
    /// An unreadable text reads as an empty map.
    static DriftHeat Parse(std::string_view text);
    /// Paints the map into `picture` (transparent where nothing was earned; blue through yellow
    /// to red by the money, on a logarithmic scale), the picture covering the square of
    /// half-side `halfSpan` metres centred on the origin, north (+z) up.
    void Paint(Texture& picture, float halfSpan) const;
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
    DriftHeat heat;

    /// Drift money paid now, where the player's car is.
    void Earned(int money);
    void OpenMap();
    void CloseMap();
    /// The corner map shows the heat or not.
    void ShowOnCorner(bool on);

    void Start() override;
    void Describe(Describer& d) override;

private:
    void Repaint();
    TexturePtr m_picture;
};

} // namespace sg
