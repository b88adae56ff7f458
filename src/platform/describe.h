#pragma once
// Describing: every component lists its public operations and fields under the names the game
// uses. Buttons, sliders, toggles and drop-downs bind to operations through this table, and the
// script runner and the debug inspector read and call through it, so a name is written once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/fwd.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

/// An argument of a described operation.
using Arg = std::variant<int, float, bool, std::string>;
enum class ArgType { Int, Float, Bool, Text };

/// A field's value as the runner and inspector see it.
using FieldValue = std::variant<std::monostate, int, float, bool, std::string, Color, Vec3, GameObject*, Component*>;

struct OpInfo {
    std::string name;
    std::vector<ArgType> params;
    std::function<void(const std::vector<Arg>&)> call;
};

struct FieldInfo {
    std::string name;
    bool isList = false;
    std::function<std::size_t()> count;                       // lists only
    std::function<FieldValue(std::size_t)> get;               // index ignored for scalars
    std::function<bool(std::size_t, const FieldValue&)> set;  // false when the value does not fit
};

/// Converts an argument to a parameter type; ints widen to floats. False when it does not fit.
bool ConvertArg(const Arg& in, ArgType want, Arg& out);
const char* ArgTypeName(ArgType t);

namespace detail {
template <class T> struct ArgOf;
template <> struct ArgOf<int> { static constexpr ArgType kType = ArgType::Int; };
template <> struct ArgOf<float> { static constexpr ArgType kType = ArgType::Float; };
template <> struct ArgOf<bool> { static constexpr ArgType kType = ArgType::Bool; };
template <> struct ArgOf<std::string> { static constexpr ArgType kType = ArgType::Text; };
template <> struct ArgOf<std::string_view> { static constexpr ArgType kType = ArgType::Text; };

template <class T> T Extract(const Arg& a)
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) return T(std::get<std::string>(a));
    else return std::get<T>(a);
}

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};

template <class T> FieldValue ToField(const T& v)
{
    if constexpr (IsRef<T>::value) {
        return ToField(v.get());
    } else if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_base_of_v<GameObject, std::remove_pointer_t<T>>) return static_cast<GameObject*>(v);
        else return static_cast<Component*>(v);
    } else if constexpr (std::is_enum_v<T>) {
        return int(v);
    } else {
        return v;
    }
}

template <class T> bool FromField(const FieldValue& f, T& out)
{
    if constexpr (std::is_same_v<T, float>) {
        if (auto* p = std::get_if<float>(&f)) { out = *p; return true; }
        if (auto* p = std::get_if<int>(&f)) { out = float(*p); return true; }
        return false;
    } else if constexpr (std::is_pointer_v<T> || IsRef<T>::value) {
        return false; // references are wired by scene builders, not scripts
    } else if constexpr (std::is_enum_v<T>) {
        if (auto* p = std::get_if<int>(&f)) { out = T(*p); return true; }
        return false;
    } else {
        if (auto* p = std::get_if<T>(&f)) { out = *p; return true; }
        return false;
    }
}
} // namespace detail

class Describer {
public:
    /// A public operation; its parameters must be int, float, bool or text.
    template <class C, class... A> void Op(std::string name, C* self, void (C::*fn)(A...))
    {
        OpInfo op;
        op.name = std::move(name);
        op.params = {detail::ArgOf<std::decay_t<A>>::kType...};
        op.call = [self, fn](const std::vector<Arg>& args) { CallWith<C, A...>(self, fn, args, std::index_sequence_for<A...>{}); };
        ops.push_back(std::move(op));
    }

    /// A scalar field, a reference to an object or component, or a vector of either.
    template <class T> void Field(std::string name, T& ref)
    {
        FieldInfo f;
        f.name = std::move(name);
        if constexpr (IsVector<T>::value) {
            f.isList = true;
            f.count = [&ref] { return ref.size(); };
            f.get = [&ref](std::size_t i) { return i < ref.size() ? ToFieldElem(ref[i]) : FieldValue{}; };
            f.set = [&ref](std::size_t i, const FieldValue& v) {
                if (i >= ref.size()) return false;
                return FromFieldElem(v, ref, i);
            };
        } else {
            f.get = [&ref](std::size_t) { return detail::ToField(ref); };
            f.set = [&ref](std::size_t, const FieldValue& v) { return detail::FromField(v, ref); };
        }
        fields.push_back(std::move(f));
    }

    /// A read-only value computed on demand (for example a property).
    void Computed(std::string name, std::function<FieldValue()> get)
    {
        FieldInfo f;
        f.name = std::move(name);
        f.get = [g = std::move(get)](std::size_t) { return g(); };
        f.set = [](std::size_t, const FieldValue&) { return false; };
        fields.push_back(std::move(f));
    }

    const OpInfo* FindOp(std::string_view name) const;
    /// An overload by its parameter types, else the first operation of that name.
    const OpInfo* FindOp(std::string_view name, const std::vector<ArgType>& params) const;
    const FieldInfo* FindField(std::string_view name) const;

    std::vector<OpInfo> ops;
    std::vector<FieldInfo> fields;

private:
    template <class T> struct IsVector : std::false_type {};
    template <class T, class Al> struct IsVector<std::vector<T, Al>> : std::true_type {};

    template <class T> static FieldValue ToFieldElem(const T& v) { return detail::ToField(v); }
    static FieldValue ToFieldElem(std::vector<bool>::const_reference v) { return bool(v); }
    template <class V> static bool FromFieldElem(const FieldValue& f, V& vec, std::size_t i)
    {
        typename V::value_type tmp{};
        if (!detail::FromField(f, tmp)) return false;
        vec[i] = tmp;
        return true;
    }

    template <class C, class... A, std::size_t... I>
    static void CallWith(C* self, void (C::*fn)(A...), const std::vector<Arg>& args, std::index_sequence<I...>)
    {
        (self->*fn)(detail::Extract<std::decay_t<A>>(args[I])...);
    }
};

} // namespace sg

/// Describes an operation or a field under its own C++ name, so the name is written once.
#define SG_OP(d, name) (d).Op(#name, this, &std::remove_pointer_t<decltype(this)>::name)
#define SG_FIELD(d, name) (d).Field(#name, name)
