#include "platform/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace sg::json {

// ---------------------------------------------------------------- value

bool Value::AsBool(bool def) const
{
    if (auto* b = std::get_if<bool>(&m_data)) return *b;
    return def;
}

double Value::AsNumber(double def) const
{
    if (auto* n = std::get_if<double>(&m_data)) return *n;
    return def;
}

int Value::AsInt(int def) const
{
    auto* n = std::get_if<double>(&m_data);
    if (!n || std::trunc(*n) != *n) return def;
    if (*n < double(std::numeric_limits<int>::min()) || *n > double(std::numeric_limits<int>::max())) return def;
    return int(*n);
}

std::string Value::AsString(std::string_view def) const
{
    if (auto* s = std::get_if<std::string>(&m_data)) return *s;
    return std::string(def);
}

const Array& Value::Items() const
{
    static const Array kEmpty;
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&m_data)) return **a;
    return kEmpty;
}

const Object& Value::Members() const
{
    static const Object kEmpty;
    if (auto* o = std::get_if<std::shared_ptr<Object>>(&m_data)) return **o;
    return kEmpty;
}

const Value* Value::Find(std::string_view name) const
{
    for (const auto& [key, value] : Members())
        if (key == name) return &value;
    return nullptr;
}

std::size_t Value::Size() const
{
    if (IsArray()) return Items().size();
    if (IsObject()) return Members().size();
    return 0;
}

bool operator==(const Value& a, const Value& b)
{
    if (a.GetType() != b.GetType()) return false;
    switch (a.GetType()) {
    case Type::Null: return true;
    case Type::Bool: return a.AsBool() == b.AsBool();
    case Type::Number: return a.AsNumber() == b.AsNumber();
    case Type::String: return std::get<std::string>(a.m_data) == std::get<std::string>(b.m_data);
    case Type::Array: return a.Items() == b.Items();
    case Type::Object: return a.Members() == b.Members();
    }
    return false;
}

std::string ParseError::ToString() const
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// ---------------------------------------------------------------- parser

namespace {

constexpr int kMaxDepth = 256;

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<Value> Document()
    {
        // A byte-order mark is what some editors put first; it is not content.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
        SkipSpace();
        Value v;
        if (!ParseValue(v, 0)) return std::nullopt;
        SkipSpace();
        if (m_pos != m_text.size()) {
            Fail("unexpected text after the value");
            return std::nullopt;
        }
        return v;
    }

    ParseError error;

private:
    bool Fail(std::string message)
    {
        if (error.message.empty()) {
            int line = 1, column = 1;
            for (std::size_t i = 0; i < m_pos && i < m_text.size(); ++i) {
                if (m_text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            error = {line, column, std::move(message)};
        }
        return false;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipSpace()
    {
        while (!AtEnd()) {
            char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++m_pos;
        }
    }

    bool Literal(std::string_view word)
    {
        if (m_text.substr(m_pos, word.size()) != word) return false;
        m_pos += word.size();
        return true;
    }

    bool ParseValue(Value& out, int depth)
    {
        if (depth > kMaxDepth) return Fail("nested too deeply");
        switch (Peek()) {
        case '{': return ParseObject(out, depth);
        case '[': return ParseArray(out, depth);
        case '"': {
            std::string s;
            if (!ParseString(s)) return false;
            out = Value(std::move(s));
            return true;
        }
        case 't':
            if (Literal("true")) { out = Value(true); return true; }
            break;
        case 'f':
            if (Literal("false")) { out = Value(false); return true; }
            break;
        case 'n':
            if (Literal("null")) { out = Value(nullptr); return true; }
            break;
        default:
            if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber(out);
        }
        if (AtEnd()) return Fail("unexpected end of text, expected a value");
        return Fail("expected a value");
    }

    bool ParseObject(Value& out, int depth)
    {
        ++m_pos; // '{'
        Object members;
        SkipSpace();
        if (Peek() == '}') {
            ++m_pos;
            out = Value(std::move(members));
            return true;
        }
        while (true) {
            SkipSpace();
            if (Peek() != '"') return Fail("expected a member name in double quotes");
            std::string name;
            if (!ParseString(name)) return false;
            SkipSpace();
            if (Peek() != ':') return Fail("expected ':' after the member name");
            ++m_pos;
            SkipSpace();
            Value v;
            if (!ParseValue(v, depth + 1)) return false;
            bool replaced = false;
            for (auto& [key, value] : members)
                if (key == name) {
                    value = std::move(v);
                    replaced = true;
                    break;
                }
            if (!replaced) members.emplace_back(std::move(name), std::move(v));
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                continue;
            }
            if (Peek() == '}') {
                ++m_pos;
                out = Value(std::move(members));
                return true;
            }
            return Fail("expected ',' or '}' in an object");
        }
    }

    bool ParseArray(Value& out, int depth)
    {
        ++m_pos; // '['
        Array items;
        SkipSpace();
        if (Peek() == ']') {
            ++m_pos;
            out = Value(std::move(items));
            return true;
        }
        while (true) {
            SkipSpace();
            Value v;
            if (!ParseValue(v, depth + 1)) return false;
            items.push_back(std::move(v));
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                continue;
            }
            if (Peek() == ']') {
                ++m_pos;
                out = Value(std::move(items));
                return true;
            }
            return Fail("expected ',' or ']' in an array");
        }
    }

    static void AppendUtf8(std::string& out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(std::uint32_t& out)
    {
        if (m_pos + 4 > m_text.size()) return Fail("\\u needs four hex digits");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = m_text[m_pos + std::size_t(i)];
            std::uint32_t digit;
            if (c >= '0' && c <= '9') digit = std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f') digit = std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = std::uint32_t(c - 'A' + 10);
            else return Fail("\\u needs four hex digits");
            out = out * 16 + digit;
        }
        m_pos += 4;
        return true;
    }

    bool ParseString(std::string& out)
    {
        ++m_pos; // opening quote
        while (true) {
            if (AtEnd()) return Fail("unterminated string");
            unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                out += char(c);
                ++m_pos;
                continue;
            }
            const std::size_t escape = m_pos++;
            if (AtEnd()) return Fail("unterminated string");
            char e = m_text[m_pos++];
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
                std::uint32_t cp;
                if (!Hex4(cp)) return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    m_pos = escape;
                    return Fail("lone low surrogate in \\u escape");
                }
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low;
                    if (m_text.substr(m_pos, 2) != "\\u") {
                        m_pos = escape;
                        return Fail("high surrogate without its low half");
                    }
                    m_pos += 2;
                    if (!Hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) {
                        m_pos = escape;
                        return Fail("high surrogate without its low half");
                    }
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default: m_pos = escape; return Fail("unknown escape in a string");
            }
        }
    }

    bool Digits()
    {
        std::size_t start = m_pos;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++m_pos;
        return m_pos > start;
    }

    bool ParseNumber(Value& out)
    {
        const std::size_t start = m_pos;
        if (Peek() == '-') ++m_pos;
        if (Peek() == '0') {
            ++m_pos;
        } else if (!Digits()) {
            return Fail("expected digits in a number");
        }
        if (Peek() == '.') {
            ++m_pos;
            if (!Digits()) return Fail("expected digits after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-') ++m_pos;
            if (!Digits()) return Fail("expected digits in the exponent");
        }
        double v = 0;
        const bool whole = m_text.substr(start, m_pos - start).find_first_of(".eE") == std::string_view::npos;
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        auto result = std::from_chars(first, last, v);
        if (result.ec == std::errc::result_out_of_range) {
            m_pos = start;
            return Fail("number out of range");
        }
        if (result.ec != std::errc() || result.ptr != last) {
            m_pos = start;
            return Fail("bad number");
        }
        out = Value::ReadNumber(v, whole);
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<Value> Parse(std::string_view text, ParseError* error)
{
    Parser parser(text);
    std::optional<Value> v = parser.Document();
    if (!v && error) *error = parser.error;
    return v;
}

} // namespace sg::json
