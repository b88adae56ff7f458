#include "backends/headless/json_list_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

// ---- reading: a small JSON parser into a tree, then the tree into records ----

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    std::string text; // String, or a Number's token
    std::vector<Json> items;
    // Object members as two parallel lists: a pair would need Json complete here.
    std::vector<std::string> names;
    std::vector<Json> values;

    const Json* Member(std::string_view name) const
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return &values[i];
        return nullptr;
    }
};

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<Json> Document()
    {
        Json root;
        if (!Value(root, 0)) return std::nullopt;
        SkipBlanks();
        if (m_at != m_text.size()) return std::nullopt;
        return root;
    }

private:
    static constexpr int kMaxDepth = 32;

    void SkipBlanks()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool Take(char c)
    {
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Value(Json& out, int depth)
    {
        if (depth > kMaxDepth) return false;
        SkipBlanks();
        if (m_at >= m_text.size()) return false;
        char c = m_text[m_at];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = Json::Kind::String;
            return String(out.text);
        }
        if (Word("true")) {
            out.kind = Json::Kind::Bool;
            out.boolean = true;
            return true;
        }
        if (Word("false")) {
            out.kind = Json::Kind::Bool;
            return true;
        }
        if (Word("null")) return true;
        return Number(out);
    }

    bool Object(Json& out, int depth)
    {
        out.kind = Json::Kind::Object;
        ++m_at;
        if (Take('}')) return true;
        do {
            SkipBlanks();
            std::string name;
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !String(name) || !Take(':')) return false;
            Json value;
            if (!Value(value, depth + 1)) return false;
            out.names.push_back(std::move(name));
            out.values.push_back(std::move(value));
        } while (Take(','));
        return Take('}');
    }

    bool Array(Json& out, int depth)
    {
        out.kind = Json::Kind::Array;
        ++m_at;
        if (Take(']')) return true;
        do {
            Json item;
            if (!Value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
        } while (Take(','));
        return Take(']');
    }

    bool Number(Json& out)
    {
        std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        while (m_at < m_text.size() && std::string_view("0123456789+-.eE").find(m_text[m_at]) != std::string_view::npos)
            ++m_at;
        if (m_at == start) return false;
        out.kind = Json::Kind::Number;
        out.text = std::string(m_text.substr(start, m_at - start));
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(std::uint32_t& out)
    {
        if (m_at + 4 > m_text.size()) return false;
        auto r = std::from_chars(m_text.data() + m_at, m_text.data() + m_at + 4, out, 16);
        if (r.ptr != m_text.data() + m_at + 4) return false;
        m_at += 4;
        return true;
    }

    bool String(std::string& out)
    {
        ++m_at; // opening quote
        while (m_at < m_text.size()) {
            char c = m_text[m_at++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) return false;
            char e = m_text[m_at++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!Hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00 && Word("\\u")) {
                    std::uint32_t low = 0;
                    if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::optional<float> NumberAsFloat(const Json& j)
{
    if (j.kind != Json::Kind::Number) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    float f = std::strtof(j.text.c_str(), &end);
    if (end != j.text.c_str() + j.text.size()) return std::nullopt;
    return f;
}

std::optional<RecordValue> ValueOf(const Json& j)
{
    switch (j.kind) {
    case Json::Kind::Bool: return RecordValue(std::int32_t(j.boolean ? 1 : 0));
    case Json::Kind::String: return RecordValue(j.text);
    case Json::Kind::Number: {
        if (j.text.find_first_of(".eE") == std::string::npos) {
            std::int32_t i = 0;
            auto r = std::from_chars(j.text.data(), j.text.data() + j.text.size(), i);
            if (r.ec == std::errc() && r.ptr == j.text.data() + j.text.size()) return RecordValue(i);
        }
        if (auto f = NumberAsFloat(j)) return RecordValue(*f);
        return std::nullopt;
    }
    case Json::Kind::Object: {
        const Json *x = j.Member("x"), *y = j.Member("y"), *z = j.Member("z"), *w = j.Member("w");
        std::size_t expected = w ? 4 : 3;
        if (!x || !y || !z || j.names.size() != expected) return std::nullopt;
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
    auto root = Parser(text).Document();
    const Json* list = root && root->kind == Json::Kind::Object ? root->Member("list") : nullptr;
    if (!list || list->kind != Json::Kind::Array) {
        LogWarning("records", "stored list is not readable; taken as empty");
        return records;
    }
    for (const Json& item : list->items) {
        if (item.kind != Json::Kind::Object) continue;
        TextRecord record;
        for (std::size_t i = 0; i < item.names.size(); ++i)
            if (auto v = ValueOf(item.values[i])) record.Set(item.names[i], std::move(*v));
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace sg
