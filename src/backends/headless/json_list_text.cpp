#include "backends/headless/json_list_text.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/json.h"
#include "platform/log.h"

namespace sg {

namespace {

// ---- writing ----

void WriteString(std::string& out, std::string_view s)
{
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void WriteFloat(std::string& out, float f)
{
    if (!std::isfinite(f)) {
        // JSON has no infinities; a broken value must not make the whole list unreadable.
        out += "0.0";
        return;
    }
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%.9g", double(f));
    std::string_view text(buffer, std::size_t(n));
    out += text;
    // Keeps a whole-valued float a float when it is read back.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void WriteVector(std::string& out, const float* v, int count)
{
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    out += '{';
    for (int i = 0; i < count; ++i) {
        if (i) out += ',';
        WriteString(out, kNames[i]);
        out += ':';
        WriteFloat(out, v[i]);
    }
    out += '}';
}

void WriteValue(std::string& out, const RecordValue& value)
{
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        out += std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
        WriteFloat(out, *f);
    } else if (auto* s = std::get_if<std::string>(&value)) {
        WriteString(out, *s);
    } else if (auto* v = std::get_if<Vec3>(&value)) {
        const float xyz[] = {v->x, v->y, v->z};
        WriteVector(out, xyz, 3);
    } else if (auto* q = std::get_if<Quat>(&value)) {
        const float xyzw[] = {q->x, q->y, q->z, q->w};
        WriteVector(out, xyzw, 4);
    }
}

// ---- reading: the game's JSON reader, then the tree into records ----

std::optional<float> NumberAsFloat(const json::Value& j)
{
    if (!j.IsNumber()) return std::nullopt;
    return float(j.AsNumber());
}

std::optional<RecordValue> ValueOf(const json::Value& j)
{
    switch (j.GetType()) {
    case json::Type::Bool: return RecordValue(std::int32_t(j.AsBool() ? 1 : 0));
    case json::Type::String: return RecordValue(j.AsString());
    case json::Type::Number: {
        // Floats are always written with a fraction, so a whole literal in range is an integer.
        double n = j.AsNumber();
        if (j.IsIntegerLiteral() && n >= -2147483648.0 && n <= 2147483647.0) return RecordValue(std::int32_t(n));
        return RecordValue(float(n));
    }
    case json::Type::Object: {
        const json::Value *x = j.Find("x"), *y = j.Find("y"), *z = j.Find("z"), *w = j.Find("w");
        std::size_t expected = w ? 4 : 3;
        if (!x || !y || !z || j.Size() != expected) return std::nullopt;
        auto fx = NumberAsFloat(*x), fy = NumberAsFloat(*y), fz = NumberAsFloat(*z);
        if (!fx || !fy || !fz) return std::nullopt;
        if (!w) return RecordValue(Vec3{*fx, *fy, *fz});
        auto fw = NumberAsFloat(*w);
        if (!fw) return std::nullopt;
        return RecordValue(Quat{*fx, *fy, *fz, *fw});
    }
    default: return std::nullopt;
    }
}

} // namespace

std::string JsonListText::Encode(const std::vector<TextRecord>& records) const
{
    std::string out = "{\"list\":[";
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (r) out += ',';
        out += '{';
        bool first = true;
        for (const auto& [name, value] : records[r].Fields()) {
            if (!first) out += ',';
            first = false;
            WriteString(out, name);
            out += ':';
            WriteValue(out, value);
        }
        out += '}';
    }
    out += "]}";
    return out;
}

std::vector<TextRecord> JsonListText::Decode(std::string_view text) const
{
    std::vector<TextRecord> records;
    if (text.empty()) return records;
    auto root = json::Parse(text);
    const json::Value* list = root ? root->Find("list") : nullptr;
    if (!list || !list->IsArray()) {
        LogWarning("records", "stored list is not readable; taken as empty");
        return records;
    }
    for (const json::Value& item : list->Items()) {
        if (!item.IsObject()) continue;
        TextRecord record;
        for (const auto& [name, value] : item.Members())
            if (auto v = ValueOf(value)) record.Set(name, *v);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace sg
