/*
 * Saves a picture as a PNG file in an album folder below the pictures folder. Names are checked
 * first, then the picture is encoded, and only then is the disk touched, so a refused name or a
 * failed encoding leaves no empty album behind.
 */
#include "backends/headless/folder_gallery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/kits/codec.h"
#include "platform/log.h"

namespace sg {
namespace {

/// A name that stays inside its folder: no separators, not "." or "..", not empty.
bool PlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

} // namespace

std::string FolderGallery::DesktopPicturesFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Pictures";
    return "Pictures";
}

std::string FolderGallery::AlbumFolder(std::string_view album) const { return m_root + "/" + std::string(album); }

bool FolderGallery::SaveImageToGallery(const Picture& picture, std::string_view album, std::string_view fileName)
{
    if (!PlainName(album) || !PlainName(fileName)) {
        LogError("gallery", "refused a picture name that leaves its album: " + std::string(fileName));
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> png = m_codec.EncodePng(picture);
    if (!png) return false;
    std::error_code ec;
    std::filesystem::create_directories(AlbumFolder(album), ec);
    const std::string path = AlbumFolder(album) + "/" + std::string(fileName);
    // An existing file of the same name is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    // Also catches a folder that could not be created: the error code above is not looked at, but
    // the file then fails to open.
    if (!out) {
        LogError("gallery", "could not write " + path);
        return false;
    }
    return true;
}

} // namespace sg
