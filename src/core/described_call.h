#pragma once
// Calls into components that other parts of the game put on an object, by their type name and a
// described operation, for the hooks whose components this code does not know by type (the
// customise panel, the garage camera rig, parts mounted on a car).

#include <string_view>
#include <vector>

#include "platform/describe.h"
#include "platform/game_object.h"

namespace sg {

/// The first component named `typeName` on `object` or, with `inChildren`, below it; null when none.
inline Component* FindComponentNamed(const GameObject* object, std::string_view typeName, bool inChildren = false)
{
    if (!object) return nullptr;
    if (Component* c = object->GetComponentByTypeName(typeName)) return c;
    if (inChildren)
        for (const GameObject* child : object->Children())
            if (Component* c = FindComponentNamed(child, typeName, true)) return c;
    return nullptr;
}

/// Runs the described operation `op` of `component` with `args`; false (nothing run) when the
/// component is absent or does not describe `op` with parameters that fit.
inline bool CallDescribed(Component* component, std::string_view op, const std::vector<Arg>& args = {})
{
    if (!component) return false;
    const OpInfo* info = component->Described().FindOp(op);
    if (!info || info->params.size() != args.size()) return false;
    std::vector<Arg> converted(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!ConvertArg(args[i], info->params[i], converted[i])) return false;
    info->call(converted);
    return true;
}

} // namespace sg
