// The JSON reader of the game's data files: any text parses or fails with a position, and a value
// read is walked whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/json.h"

namespace {

std::size_t Walk(const sg::json::Value& v, int depth)
{
    std::size_t n = 1;
    for (const auto& item : v.Items()) n += Walk(item, depth + 1);
    for (const auto& [name, member] : v.Members()) {
        n += Walk(member, depth + 1);
        if (v.Find(name) == nullptr) __builtin_trap(); // a member must be found by its name
    }
    (void)v.AsInt();
    (void)v.AsNumber();
    (void)v.AsString();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sg::json::ParseError error;
    if (auto value = sg::json::Parse(text, &error)) {
        Walk(*value, 0);
        if (!(*value == *value)) __builtin_trap();
    } else if (error.line < 1 || error.column < 1 || error.message.empty()) {
        __builtin_trap(); // a failure always says where and why
    }
    return 0;
}
