// The desktop runtime of a build without a window: there is never a display, so the program
// falls back to playing scripts headless.

#include <ostream>

#include "app/desktop/desktop_bench.h"
#include "app/desktop/desktop_runtime.h"

namespace sg {

std::unique_ptr<DesktopRuntime> DesktopRuntime::Open(const DesktopOptions&, std::string& reason)
{
    reason = "this build has no window";
    return nullptr;
}

const AssetFiles& ProgramAssetFiles()
{
    static const PlainAssetFiles files;
    return files;
}

std::string ProgramStorePath() { return {}; }

int RunDesktopBench(Engine&, DesktopRuntime&, int, int, std::ostream& out)
{
    out << "this build has no window\n";
    return 2;
}

} // namespace sg
