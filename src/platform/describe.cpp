/*
 * Looks up described operations and fields by name and fits arguments to parameter types. The
 * searches are linear and return pointers into the describer's own vectors, so adding another
 * entry can invalidate them.
 */
#include "platform/describe.h"

namespace sg {

bool ConvertArg(const Arg& in, ArgType want, Arg& out)
{
    switch (want) {
    case ArgType::Int:
        if (auto* p = std::get_if<int>(&in)) { out = *p; return true; }
        return false;
    case ArgType::Float:
        if (auto* p = std::get_if<float>(&in)) { out = *p; return true; }
        // Widening goes one way: int 3 is accepted as 3.0, but a float is refused for an int
        // parameter. On refusal `out` is left untouched.
        if (auto* p = std::get_if<int>(&in)) { out = float(*p); return true; }
        return false;
    case ArgType::Bool:
        if (auto* p = std::get_if<bool>(&in)) { out = *p; return true; }
        return false;
    case ArgType::Text:
        if (auto* p = std::get_if<std::string>(&in)) { out = *p; return true; }
        return false;
    }
    return false;
}

const char* ArgTypeName(ArgType t)
{
    switch (t) {
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::Bool: return "bool";
    case ArgType::Text: return "text";
    }
    return "?";
}

const OpInfo* Describer::FindOp(std::string_view name) const
{
    for (const auto& op : ops)
        if (op.name == name) return &op;
    return nullptr;
}

const OpInfo* Describer::FindOp(std::string_view name, const std::vector<ArgType>& params) const
{
    for (const auto& op : ops)
        if (op.name == name && op.params == params) return &op;
    // The fallback may have other parameters than those asked for, so the caller must still check
    // its arguments against the result.
    return FindOp(name);
}

const FieldInfo* Describer::FindField(std::string_view name) const
{
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace sg
