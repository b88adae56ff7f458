/*
 * Keeps a record as an ordered list of named values that is searched from the front. Set writes,
 * and the typed getters read through Find, returning the caller's default when the name is missing
 * or holds an unsuitable type; only integers and floats convert into each other.
 */
#include "platform/kits/list_text.h"

namespace sg {

void TextRecord::Set(std::string_view name, RecordValue value)
{
    // Replacing in place keeps the field's position, which equality also compares, and keeps names
    // unique.
    for (Field& f : m_fields) {
        if (f.first == name) {
            f.second = std::move(value);
            return;
        }
    }
    m_fields.emplace_back(std::string(name), std::move(value));
}

const RecordValue* TextRecord::Find(std::string_view name) const
{
    // The pointer returned leads into m_fields, so a Set that adds a field can invalidate it.
    for (const Field& f : m_fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

std::int32_t TextRecord::GetInt(std::string_view name, std::int32_t def) const
{
    const RecordValue* v = Find(name);
    if (!v) return def;
    if (auto* i = std::get_if<std::int32_t>(v)) return *i;
    // Rounds toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(v)) return static_cast<std::int32_t>(*f);
    return def;
}

float TextRecord::GetFloat(std::string_view name, float def) const
{
    const RecordValue* v = Find(name);
    if (!v) return def;
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<std::int32_t>(v)) return static_cast<float>(*i);
    return def;
}

std::string TextRecord::GetText(std::string_view name, std::string_view def) const
{
    const RecordValue* v = Find(name);
    if (auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::string(def);
}

Vec3 TextRecord::GetVec3(std::string_view name, const Vec3& def) const
{
    const RecordValue* v = Find(name);
    if (auto* p = v ? std::get_if<Vec3>(v) : nullptr) return *p;
    return def;
}

Quat TextRecord::GetQuat(std::string_view name, const Quat& def) const
{
    const RecordValue* v = Find(name);
    if (auto* q = v ? std::get_if<Quat>(v) : nullptr) return *q;
    return def;
}

} // namespace sg
