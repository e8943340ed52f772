#pragma once

#include "desktop_engine.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace desktop::win32 {

// The loaded application library and its entry routine. The library is never unloaded: the
// application may leave window procedures, timers or hooks behind that point into it.
class ApplicationLibrary {
  public:
    // Throws std::runtime_error naming the library or the symbol that cannot be loaded.
    ApplicationLibrary(const std::filesystem::path& path, const std::string& entryRoutine);

    void run(const std::vector<std::string>& arguments) const;

  private:
    HMODULE module_ = nullptr;
    DesktopEntryRoutine entry_ = nullptr;
};

}  // namespace desktop::win32
