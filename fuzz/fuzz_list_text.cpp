// The sticker list record: a stored text read back into records. Whatever is read must write out
// to a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/headless/json_list_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sg::JsonListText codec;
    const auto records = codec.Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = codec.Encode(records);
    if (codec.Encode(codec.Decode(text)) != text) __builtin_trap();
    return 0;
}
