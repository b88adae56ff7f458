#pragma once
// Lists of records kept as one text entry of the save store (a car's sticker list). A record is
// named fields in declaration order; a field holds an integer, a float, a text, a vector or a
// rotation.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace sg {

using RecordValue = std::variant<std::int32_t, float, std::string, Vec3, Quat>;

class TextRecord {
public:
    using Field = std::pair<std::string, RecordValue>;

    /// Sets a field; a new name goes after the existing ones.
    void Set(std::string_view name, RecordValue value);
    /// The field's value, or null.
    const RecordValue* Find(std::string_view name) const;
    /// An integer field (a float one truncated), or the default.
    std::int32_t GetInt(std::string_view name, std::int32_t def = 0) const;
    /// A float field (an integer one converted), or the default.
    float GetFloat(std::string_view name, float def = 0) const;
    std::string GetText(std::string_view name, std::string_view def = {}) const;
    Vec3 GetVec3(std::string_view name, const Vec3& def = {}) const;
    Quat GetQuat(std::string_view name, const Quat& def = {}) const;
    /// Every field, in order.
    const std::vector<Field>& Fields() const { return m_fields; }

    friend bool operator==(const TextRecord&, const TextRecord&) = default;

private:
    std::vector<Field> m_fields;
};

class ListText {
public:
    virtual ~ListText() = default;
    /// The stored text of a list of records.
    virtual std::string Encode(const std::vector<TextRecord>& records) const = 0;
    /// The records of a stored text; an empty list for an empty or unreadable text.
    virtual std::vector<TextRecord> Decode(std::string_view text) const = 0;
    /// Whether a stored text is a list this reads (an empty text is an empty list).
    virtual bool IsReadable(std::string_view text) const = 0;
};

} // namespace sg
