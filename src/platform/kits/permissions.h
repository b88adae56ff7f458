#pragma once
// The platform's permission service: runtime permissions by their platform name.

#include <functional>
#include <string_view>

namespace sg {

class Permissions {
public:
    virtual ~Permissions() = default;
    /// Reading the phone's shared storage (the music folder).
    static constexpr std::string_view kReadExternalStorage = "android.permission.READ_EXTERNAL_STORAGE";
    /// Whether the permission is granted now.
    virtual bool HasPermission(std::string_view permission) const = 0;
    /// Asks the player; `done` gets the answer later on the main thread (may be null).
    virtual void RequestPermission(std::string_view permission, std::function<void(bool granted)> done) = 0;
};

} // namespace sg
