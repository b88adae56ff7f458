#pragma once
// glTF 2.0 models through tinygltf. Files are read from memory only: a .gltf that names outside
// files or pictures by path is refused, so a model cannot make the game open other files.
// glTF is right-handed with +x on the model's left; the game's x runs to its right, so x is
// mirrored both ways (which also keeps the triangles' outside).

#include "platform/model_asset.h"

namespace sg {

class GltfModels final : public ModelCodec {
public:
    /// Larger files are refused before they are read.
    static constexpr std::size_t kMaxBytes = 32u << 20;
    static constexpr std::size_t kMaxVertices = 1u << 20;

    std::optional<ModelAsset> Read(std::string_view bytes, std::string& error) const override;
    std::optional<std::string> Write(const ModelAsset& model, std::string& error) const override;
};

} // namespace sg
