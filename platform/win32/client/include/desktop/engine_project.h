#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// What a UI engine runs. Relative paths are left to the engine, which resolves them against the
// folder of the running program.
struct EngineProject {
    std::wstring assets_path;
    std::wstring icu_data_path;
    std::wstring application_library_path;
    // The application library's entry routine; empty means the engine's default.
    std::string entry_routine;
    // UTF-8 texts for the entry routine.
    std::vector<std::string> entry_arguments;
    // Reserved engine settings.
    int32_t engine_setting_1 = 0;
    int32_t engine_setting_2 = 0;
};

}  // namespace desktop
