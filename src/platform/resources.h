#pragma once
// The game's resource set: prefabs and text resources by name. A name is checked before it is
// used, so no name reaches outside the set (no absolute paths, no "..").

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sg {

class GameObject;

/// Reads the game's own files (data, languages) by path: plain files on a desktop, files packed
/// inside the application on a phone (the SDL backend's reader does both).
class AssetFiles {
public:
    virtual ~AssetFiles() = default;
    /// The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
};

/// Plain files through the standard library: the reader of tests and of builds without SDL.
class PlainAssetFiles : public AssetFiles {
public:
    std::optional<std::string> Read(const std::string& path) const override;
};

/// Fills a freshly made root object (already named "<prefab>(Clone)") with children and components.
using PrefabBuilder = std::function<void(GameObject& root)>;

class Resources {
public:
    /// A relative name of plain segments: no leading "/", no "..", no "\\", no empty or "." segment.
    static bool IsSafeName(std::string_view name);

    void RegisterPrefab(std::string name, PrefabBuilder builder);
    const PrefabBuilder* FindPrefab(std::string_view name) const;

    /// Text resources are registered, or read from "<asset root>/<name>" (".txt" tried too).
    void RegisterText(std::string name, std::string text);
    std::optional<std::string> LoadText(std::string_view name) const;
    void SetAssetRoot(std::string root) { m_assetRoot = std::move(root); }
    /// How files under the asset root are read; it must outlive the resources. Null: plain files.
    void SetFiles(const AssetFiles* files) { m_files = files; }
    const std::string& AssetRoot() const { return m_assetRoot; }

    /// Releases what no live object uses; counted for tests and the inspector.
    void UnloadUnused() { ++unloadCount; }
    int unloadCount = 0;

private:
    std::map<std::string, PrefabBuilder, std::less<>> m_prefabs;
    std::map<std::string, std::string, std::less<>> m_texts;
    std::string m_assetRoot;
    const AssetFiles* m_files = nullptr;
};

} // namespace sg
