#pragma once

#include "desktop_engine.h"

#include <filesystem>
#include <string>
#include <vector>

namespace desktop::win32 {

// What an engine runs, copied from the host's record with every path made absolute against the
// folder of the running program.
struct Project {
    static Project fromProperties(const DesktopEngineProperties& properties);

    std::filesystem::path assetsPath;
    std::filesystem::path icuDataPath;
    std::filesystem::path applicationLibraryPath;
    std::string entryRoutine;
    std::vector<std::string> entryArguments;
};

}  // namespace desktop::win32
