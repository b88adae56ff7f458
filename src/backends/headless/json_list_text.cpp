/*
 * Turns lists of records into JSON text and back. Writing picks a JSON form by the type each field
 * holds, and reading picks the field type by the JSON form found. Reading is lenient below the top
 * level: a bad field or item is skipped and the rest is kept, while text without a "list" array
 * counts as unreadable as a whole.
 */
#include "backends/headless/json_list_text.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace sg {

namespace {

using Json = nlohmann::ordered_json;

// NaN is caught too. The library would write such numbers as null, which RecordValueOf skips, so
// the field would vanish on the next read.
Json FloatValue(float f)
{
    // JSON has no infinities; a broken value must not make the whole list unreadable.
    return std::isfinite(f) ? Json(double(f)) : Json(0.0);
}

Json ValueOf(const RecordValue& value)
{
    if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return FloatValue(*f);
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* v = std::get_if<Vec3>(&value)) return Json{{"x", FloatValue(v->x)}, {"y", FloatValue(v->y)}, {"z", FloatValue(v->z)}};
    // Whatever was not matched above has to be a Quat; std::get throws for another type, so a new
    // kind of value needs its own line before this.
    const Quat& q = std::get<Quat>(value);
    return Json{{"x", FloatValue(q.x)}, {"y", FloatValue(q.y)}, {"z", FloatValue(q.z)}, {"w", FloatValue(q.w)}};
}

std::optional<RecordValue> RecordValueOf(const Json& j)
{
    if (j.is_boolean()) return RecordValue(std::int32_t(j.get<bool>() ? 1 : 0));
    if (j.is_string()) return RecordValue(j.get<std::string>());
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        // An integer outside the 32-bit range becomes a float instead of being dropped, such as
        // 3000000000.
        if (n >= -2147483648LL && n <= 2147483647LL) return RecordValue(std::int32_t(n));
        return RecordValue(float(n));
    }
    if (j.is_number()) return RecordValue(float(j.get<double>()));
    if (j.is_object()) {
        const bool hasW = j.contains("w");
        // Exactly x, y, z and perhaps w are accepted. The names must be known to exist before
        // j["x"] below, because reading a missing key of a const object is undefined.
        if (!j.contains("x") || !j.contains("y") || !j.contains("z") || j.size() != (hasW ? 4u : 3u)) return std::nullopt;
        for (const auto& [name, v] : j.items())
            if (!v.is_number()) return std::nullopt;
        const float x = j["x"].get<float>(), y = j["y"].get<float>(), z = j["z"].get<float>();
        if (!hasW) return RecordValue(Vec3{x, y, z});
        return RecordValue(Quat{x, y, z, j["w"].get<float>()});
    }
    return std::nullopt;
}

/// The parsed list, or null when the text is not a list of records.
std::optional<Json> ParseList(std::string_view text)
{
    // The last argument turns exceptions off; bad syntax gives a discarded value instead.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    auto it = root.find("list");
    if (it == root.end() || !it->is_array()) return std::nullopt;
    return *it;
}

} // namespace

// Field order survives because ordered_json keeps insertion order. Invalid UTF-8 is replaced on
// output, where the default would throw.
std::string JsonListText::Encode(const std::vector<TextRecord>& records) const
{
    Json list = Json::array();
    for (const TextRecord& r : records) {
        Json item = Json::object();
        for (const auto& [name, value] : r.Fields()) item[name] = ValueOf(value);
        list.push_back(std::move(item));
    }
    // Floats are written as the shortest text that reads back to the same value.
    return Json{{"list", std::move(list)}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Decode returns an empty list both for empty and for broken text; this tells the two apart.
bool JsonListText::IsReadable(std::string_view text) const { return text.empty() || ParseList(text).has_value(); }

std::vector<TextRecord> JsonListText::Decode(std::string_view text) const
{
    std::vector<TextRecord> records;
    if (text.empty()) return records;
    std::optional<Json> list = ParseList(text);
    if (!list) {
        LogWarning("records", "stored list is not readable; taken as empty");
        return records;
    }
    for (const Json& item : *list) {
        if (!item.is_object()) continue;
        TextRecord record;
        for (const auto& [name, value] : item.items())
            if (auto v = RecordValueOf(value)) record.Set(name, *v);
        // An object whose fields were all skipped still adds an empty record.
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace sg
