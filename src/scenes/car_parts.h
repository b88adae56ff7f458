#pragma once
// The part catalogue's content: for every car model, one slot per part kind (mount points placed
// on the model's body, the floating button's anchor), and the part variants as generated models
// with their prices in money or gems.

#include <string>
#include <string_view>
#include <vector>

#include "scenes/car_models.h"

namespace sg {

class Engine;

/// One catalogue slot kind as the customise screen offers it.
struct CatalogueSlotInfo {
    std::string controller; ///< the customise panel's controller object ("SpoilerScript")
    std::string slot;       ///< the slot object on the car ("SpoilerPart")
    std::string caption;    ///< the part button's caption
    std::string anchor;     ///< the object on the car the part button floats at
    std::string button;     ///< the panel's flagged button field, empty for unflagged kinds
    bool interior = false;
    bool position = false;  ///< a position slot (several places on the car)
};

/// Anchors on every car model where the garage's 3D buttons stand.
inline constexpr std::string_view kTrunkHotspotPos = "TrunkHotspotPos";
inline constexpr std::string_view kDoorHotspotPos = "DoorHotspotPos";

/// Every slot kind, in the order of the customise panel's catalogue controllers.
const std::vector<CatalogueSlotInfo>& CatalogueSlots();
/// Registers every part variant model (once per engine).
void RegisterCarParts(Engine& engine);
/// Adds the slots, mount points and button anchors to a freshly built car model.
void DecorateCarParts(GameObject& root, const CarModelParts& parts);

} // namespace sg
