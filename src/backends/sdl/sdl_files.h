#pragma once
// Files through SDL's file abstraction: plain files on a desktop, the application package's assets
// on Android (a relative path there names an asset). The save store's folder from SDL as well: the
// app's internal storage on Android, the user's data folder on a desktop.

#include <string>

#include "platform/resources.h"

namespace sg {

class SdlAssetFiles : public AssetFiles {
public:
    std::optional<std::string> Read(const std::string& path) const override;
};

/// The folder SDL keeps for the application's own data, ending in '/', made if missing; empty
/// when SDL cannot say.
std::string SdlPrefFolder(const char* application);

} // namespace sg
