#pragma once
// The game's data files (settings, roster, world layout) as a small value tree, read with
// nlohmann-json, the game's one JSON library: objects, arrays, strings, numbers, true, false and
// null. A bad text yields no value and an error message with its line and column; nothing is
// thrown.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sg::json {

class Value;
using Array = std::vector<Value>;
/// Members in the order of the text; a repeated name keeps its first place and its last value.
using Object = std::vector<std::pair<std::string, Value>>;

/// The kinds of value, in the order of Value's alternatives.
enum class Type { Null, Bool, Number, String, Array, Object };

/// One JSON value; numbers are doubles.
class Value {
public:
    /// Null, or the value given.
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_data(b) {}
    Value(double n) : m_data(n) {}
    Value(int n) : m_data(double(n)) {}
    Value(std::string s) : m_data(std::move(s)) {}
    Value(const char* s) : m_data(std::string(s)) {}
    Value(Array a) : m_data(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : m_data(std::make_shared<Object>(std::move(o))) {}
    /// A number as read from a text, remembering whether it was written as a whole number.
    static Value ReadNumber(double n, bool integerLiteral)
    {
        Value v(n);
        v.m_integerLiteral = integerLiteral;
        return v;
    }

    /// Which kind of value this is.
    Type GetType() const { return Type(m_data.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsNumber() const { return GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }

    /// The value when it has that type, else `def`.
    bool AsBool(bool def = false) const;
    double AsNumber(double def = 0) const;
    /// A number that is a whole number inside the 32-bit range, else `def`.
    int AsInt(int def = 0) const;
    /// A number written without fraction or exponent ("12", not "12.0"): the writer meant a whole number.
    bool IsIntegerLiteral() const { return IsNumber() && m_integerLiteral; }
    /// The text (a copy) of a string, else `def`.
    std::string AsString(std::string_view def = {}) const;

    /// The elements of an array; empty for anything else.
    const Array& Items() const;
    /// The members of an object; empty for anything else.
    const Object& Members() const;
    /// The member with that name, or null (also when this is not an object).
    const Value* Find(std::string_view name) const;
    /// Element count of an array or member count of an object; 0 otherwise.
    std::size_t Size() const;

    /// Same kind and same content, members in the same order.
    friend bool operator==(const Value& a, const Value& b);

private:
    // Containers sit behind shared pointers so copies of a parsed tree stay cheap.
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> m_data;
    bool m_integerLiteral = false;
};

/// Where and why a parse failed.
struct ParseError {
    int line = 0;    ///< 1-based
    int column = 0;  ///< 1-based, counted in bytes
    std::string message;
    /// "line L, column C: message".
    std::string ToString() const;
};

/// Parses one JSON text (surrounding white space allowed); on failure returns no value and fills
/// `error` when given. Nesting deeper than 256 levels is refused.
std::optional<Value> Parse(std::string_view text, ParseError* error = nullptr);

} // namespace sg::json
