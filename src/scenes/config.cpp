/*
 * Loads and parses the whole settings resource afresh on every call, keeping nothing between
 * calls, then looks up one key.
 */
#include "scenes/config.h"

#include <optional>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace sg {
namespace {
constexpr const char* kConfigResource = "config.json";
} // namespace

std::string ConfigText(const Resources& resources, std::string_view key)
{
    std::optional<std::string> text = resources.LoadText(kConfigResource);
    if (!text) {
        LogWarning("config", std::string("no ") + kConfigResource + " in the game's resources");
        return {};
    }
    json::ParseError error;
    std::optional<json::Value> config = json::Parse(*text, &error);
    if (!config) {
        LogWarning("config", std::string(kConfigResource) + ": " + error.ToString());
        return {};
    }
    const json::Value* value = config->Find(key);
    // A value of another type counts as missing: the number 5 gives an empty string, the text "5"
    // is returned.
    if (!value || !value->IsString()) {
        LogWarning("config", std::string(kConfigResource) + " has no text \"" + std::string(key) + "\"");
        return {};
    }
    // A setting present but empty also returns empty, without a log line.
    return value->AsString();
}

} // namespace sg
