#pragma once
// The desktop's gallery: an album is a folder under the pictures folder, a picture a PNG file in it.

#include <string>

#include "platform/kits/gallery.h"

namespace sg {

class Codec;

class FolderGallery : public Gallery {
public:
    FolderGallery(std::string picturesFolder, Codec& codec) : m_root(std::move(picturesFolder)), m_codec(codec) {}
    /// $XDG_PICTURES_DIR, else ~/Pictures.
    static std::string DesktopPicturesFolder();
    /// The folder of an album.
    std::string AlbumFolder(std::string_view album) const;

    bool SaveImageToGallery(const Picture& picture, std::string_view album, std::string_view fileName) override;

private:
    std::string m_root;
    Codec& m_codec;
};

} // namespace sg
