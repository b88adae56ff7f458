/*
 * Looks up prefab builders and texts by name. Prefabs come only from the registered map, while a
 * text is sought first among the registered ones and then as a file under the asset root.
 * IsSafeName guards prefab registration and text loading, because a text name becomes part of a
 * path. Files are read through AssetFiles, with PlainAssetFiles standing in when no reader was
 * set.
 */
#include "platform/resources.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace sg {

bool Resources::IsSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    // The bound is <= so that a trailing slash gets one more pass: for "a/" start becomes 2, the
    // segment is empty and the name is refused.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void Resources::RegisterPrefab(std::string name, PrefabBuilder builder)
{
    SG_CHECK(IsSafeName(name), "prefab name must be a plain resource name");
    m_prefabs[std::move(name)] = std::move(builder);
}

const PrefabBuilder* Resources::FindPrefab(std::string_view name) const
{
    auto it = m_prefabs.find(name);
    return it == m_prefabs.end() ? nullptr : &it->second;
}

void Resources::RegisterText(std::string name, std::string text) { m_texts[std::move(name)] = std::move(text); }

std::optional<std::string> Resources::LoadText(std::string_view name) const
{
    if (!IsSafeName(name)) {
        LogError("resources", "refused resource name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    // A registered text wins over a file of the same name and needs no asset root.
    if (auto it = m_texts.find(name); it != m_texts.end()) return it->second;
    if (m_assetRoot.empty()) return std::nullopt;
    static const PlainAssetFiles plain;
    const AssetFiles& files = m_files ? *m_files : plain;
    for (const char* ext : {"", ".txt"})
        if (auto text = files.Read(m_assetRoot + "/" + std::string(name) + ext)) return text;
    return std::nullopt;
}

std::optional<std::string> PlainAssetFiles::Read(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, not nullopt, so LoadText counts it as found.
    return text.str();
}

} // namespace sg
