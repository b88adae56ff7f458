/*
 * Turns a JSON text into a tree of Value nodes and reads typed values back out of it. Parse runs
 * nlohmann-json's event parser over the text with a TreeBuilder, which keeps the open containers
 * on a stack and adds each finished value to the one that encloses it. A handler that returns
 * false ends the parse, and Parse then fills the ParseError from what the builder noted. The
 * readers do not convert between kinds: a mismatch gives the caller's default or an empty
 * container.
 */
#include "platform/json.h"

#include <nlohmann/json.hpp>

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
    // Turns away fractions such as 2.5, and NaN too, since NaN is unequal to itself.
    if (!n || std::trunc(*n) != *n) return def;
    // Must come before the cast: converting a double that int cannot hold is undefined behaviour.
    // Infinity passes the test above and is stopped here.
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
    // Static, so the reference returned for a mismatch stays valid; one to a real array lasts only
    // while some Value holds that array.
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
    // Past this test both sides hold the same kind, so std::get below cannot throw. The
    // integer-literal mark is not compared: 12 equals 12.0.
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

// ---------------------------------------------------------------- parser (nlohmann-json's)

namespace {

// The 256th nested container still opens, the 257th is refused. This also bounds the recursion
// when a parsed tree is compared or destroyed.
constexpr int kMaxDepth = 256;

/// Builds the game's value tree from the library's parse events.
class TreeBuilder {
public:
    using Json = nlohmann::json;

    bool null() { return Add(Value()); }
    bool boolean(bool b) { return Add(Value(b)); }
    // The mark is set here because the double alone cannot tell 12 from 12.0. Whole numbers beyond
    // 2^53 may be rounded.
    bool number_integer(Json::number_integer_t n) { return Add(Value::ReadNumber(double(n), true)); }
    bool number_unsigned(Json::number_unsigned_t n) { return Add(Value::ReadNumber(double(n), true)); }
    bool number_float(Json::number_float_t n, const std::string&) { return Add(Value::ReadNumber(n, false)); }
    bool string(std::string& s) { return Add(Value(std::move(s))); }
    bool binary(Json::binary_t&) { return Add(Value()); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(std::string& k)
    {
        m_stack.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        m_errorAt = position;
        m_message = e.what();
        // The library's message carries its kind and its own place; the game's error gives line
        // and column itself.
        if (m_message.rfind('[', 0) == 0)
            if (const std::size_t cut = m_message.find("] "); cut != std::string::npos) m_message = m_message.substr(cut + 2);
        if (m_message.rfind("parse error", 0) == 0)
            if (const std::size_t cut = m_message.find(": "); cut != std::string::npos) m_message = m_message.substr(cut + 2);
        return false;
    }

    std::optional<Value> result;
    std::size_t m_errorAt = 0;
    std::string m_message;
    bool tooDeep = false;

private:
    struct Open_ {
        bool object;
        Array items;
        Object members;
        std::string key;
    };
    bool Open(bool object)
    {
        if (int(m_stack.size()) >= kMaxDepth) {
            // The library does not call parse_error when a handler stops it, so this flag carries
            // the reason.
            tooDeep = true;
            return false;
        }
        m_stack.push_back({object, {}, {}, {}});
        return true;
    }
    bool Close()
    {
        // Moved out before the pop destroys the entry; Add then sees the enclosing container on
        // top, or an empty stack after the outermost one.
        Open_ done = std::move(m_stack.back());
        m_stack.pop_back();
        return Add(done.object ? Value(std::move(done.members)) : Value(std::move(done.items)));
    }
    bool Add(Value v)
    {
        if (m_stack.empty()) {
            result = std::move(v);
            return true;
        }
        Open_& top = m_stack.back();
        if (!top.object) {
            top.items.push_back(std::move(v));
            return true;
        }
        // A repeated name keeps its first place and takes the last value.
        for (auto& [name, value] : top.members)
            if (name == top.key) {
                // {"a":1,"b":2,"a":3} ends as a = 3, b = 2.
                value = std::move(v);
                return true;
            }
        top.members.emplace_back(std::move(top.key), std::move(v));
        return true;
    }
    std::vector<Open_> m_stack;
};

/// Line and column (1-based, bytes) of a 0-based offset.
void Place(std::string_view text, std::size_t offset, ParseError& e)
{
    e.line = 1;
    e.column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++e.line;
            e.column = 1;
        } else {
            ++e.column;
        }
    }
}

} // namespace

std::optional<Value> Parse(std::string_view text, ParseError* error)
{
    // A byte-order mark is what some editors put first; it is not content.
    const std::size_t skipped = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const std::string_view body = text.substr(skipped);
    TreeBuilder builder;
    // Content after the value makes sax_parse fail although `result` is already set, so both are
    // tested.
    const bool ok = nlohmann::json::sax_parse(body.begin(), body.end(), &builder) && builder.result && !builder.tooDeep;
    if (ok) return std::move(builder.result);
    if (error) {
        if (builder.tooDeep) {
            error->message = "nested too deeply";
            Place(text, skipped, *error);
        } else {
            // Adding `skipped` gives a place in the caller's text: after a byte-order mark,
            // library position 5 is offset 3 + 4 = 7.
            error->message = builder.m_message.empty() ? "not a JSON text" : builder.m_message;
            // The library counts the byte it stopped at from 1.
            Place(text, skipped + (builder.m_errorAt > 0 ? builder.m_errorAt - 1 : 0), *error);
        }
    }
    return std::nullopt;
}

} // namespace sg::json
