// The replay reader: any bytes are refused or read, and a file read writes back to one that reads
// the same. The input gets a good check line, so the fuzzer reaches past the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(sg::Fnv1a(text)));
    text += std::string("check ") + check + "\n";
    sg::ReplayFile file;
    std::string error;
    if (!sg::ReadReplay(text, file, error)) return 0;
    sg::ReplayFile again;
    if (!sg::ReadReplay(sg::WriteReplay(file), again, error)) __builtin_trap();
    if (again.events.size() != file.events.size() || again.store != file.store) __builtin_trap();
    return 0;
}
