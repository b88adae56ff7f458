#pragma once
// Models made outside the game (an artist's file) or written out by it: named materials and a
// tree of named nodes, each with its place and the parts of its mesh. A node named like one of
// a generated model's objects takes its place and look; see the car model loader.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media.h"

namespace sg {

struct ModelMaterial {
    std::string name;
    Color color = Color::White();
    Color emission = Color::Black();
    float metallic = 0;
    float roughness = 0.6f;
};

struct ModelPart {
    MeshDataPtr mesh;  ///< in the node's space, the game's axes (left-handed, y up, z forward)
    int material = -1; ///< index into the materials; -1 none
};

struct ModelNode {
    std::string name;
    int parent = -1; ///< index of an earlier node; -1 a root
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    std::vector<ModelPart> parts;
};

struct ModelAsset {
    std::vector<ModelMaterial> materials;
    std::vector<ModelNode> nodes; ///< parents before their children
};

/// Reads and writes model files (glTF 2.0: binary .glb, or .gltf with its buffers embedded).
class ModelCodec {
public:
    virtual ~ModelCodec() = default;
    /// Nothing (and `error` says why) when the bytes are not a model the game can show.
    virtual std::optional<ModelAsset> Read(std::string_view bytes, std::string& error) const = 0;
    /// The binary file of a model.
    virtual std::optional<std::string> Write(const ModelAsset& model, std::string& error) const = 0;
};

} // namespace sg
