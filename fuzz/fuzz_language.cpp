// Language files ("Languages/" + name, key=value lines) and the caption table they fill: every
// caption is shown through it, and one with numbers is looked up by its "{n}" pattern with the
// numbers put back, so a file's value can hold any number of "{n}" against any caption.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/captions.h"
#include "platform/log.h"
#include "settings/game_multi_lang.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sg::CaptionTable table;
    std::vector<std::string> lines;
    sg::ReadLanguageFile(text, table, &lines);
    // Every line is a caption a scene might draw, with and without numbers in it.
    for (const std::string& line : lines) {
        const std::string& shown = table.Shown(line);
        (void)shown;
        const std::size_t cut = line.find('=');
        if (cut == std::string::npos) continue;
        const std::string key = line.substr(0, cut);
        if (table.Find(key) == nullptr && !key.empty() && key[0] != '#') __builtin_trap(); // an entry is found
        (void)table.Shown(key + " 12 and 3400");
        (void)table.Shown("7" + key + "99");
    }
    return 0;
}
