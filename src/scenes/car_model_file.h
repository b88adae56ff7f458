#pragma once
// Car models from files. A generated car can be written out as a model (every object a named
// node, every material named by its role: "Body", "Glass", "Tyre", ...), and a model file laid
// over a freshly built car: a node named like one of the car's objects takes its place and, if it
// has a mesh, its look; other nodes add parts. Materials named by role are the car's own, so the
// paint slots, the anchors and the part mounts keep working on an artist's model.

#include <string>
#include <vector>

#include "platform/model_asset.h"
#include "scenes/car_models.h"

namespace sg {

class GameObject;

/// The resource an artist's model of this car is read from.
std::string CarModelFileName(const CarSpec& spec);
/// The model of a built car: its objects as nodes (with the triangles of their custom meshes).
ModelAsset CarModelAsset(const GameObject& root, const CarSpec& spec);
/// Lays `model` over a car built by BuildCarModel. Materials the car does not have by role are
/// made from the file's values once, into `own` (shared by every copy of the model).
void ApplyCarModelAsset(GameObject& root, const ModelAsset& model, const CarSpec& spec, const CarMaterials& materials,
                        std::vector<MaterialPtr>& own);

} // namespace sg
