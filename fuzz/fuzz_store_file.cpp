// The save file as found on the phone: any bytes (a damaged page, a foreign database, a malformed
// row) open as a store that works, and reopen without being moved aside again.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sqlite/sqlite_store.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "sg-fuzz-store-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Dir(), ec)) fs::remove(entry.path(), ec);
    const std::string path = (Dir() / "save.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::size_t entries = 0;
    {
        auto store = sg::OpenSaveStore(path);
        store->ForEachSorted([&](const std::string&, const sg::StoreValue&) { ++entries; });
        store->SetInt("RVC", 1);
        store->SetString("CarPlate", "12 B 345");
        if (!store->Commit()) __builtin_trap(); // whatever was found, the store works after opening
    }
    auto again = sg::OpenSaveStore(path);
    std::size_t reopened = 0;
    again->ForEachSorted([&](const std::string&, const sg::StoreValue&) { ++reopened; });
    if (again->GetInt("RVC") != 1 || reopened < 2) __builtin_trap();
    return 0;
}
