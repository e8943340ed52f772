/*
 * Loads the application library by path and resolves its entry routine by name. Each failure
 * throws with the system's text for the last error. run later calls the routine with an argc/argv
 * pair built from UTF-8 strings.
 */
#include "application_library.h"

#include "desktop/wide_text.h"
#include "error_text.h"

#include <stdexcept>

namespace desktop::win32 {

ApplicationLibrary::ApplicationLibrary(const std::filesystem::path& path,
                                       const std::string& entryRoutine)
    : module_(LoadLibraryW(path.c_str())) {
    if (!module_) {
        throw std::runtime_error("Cannot load the application library " + toUtf8(path.wstring()) +
                                 ": " + errorText(GetLastError()));
    }
    // A generic function pointer first: the entry routine's type is not FARPROC's.
    const auto symbol = reinterpret_cast<void (*)()>(GetProcAddress(module_, entryRoutine.c_str()));
    if (!symbol) {
        throw std::runtime_error("The application library has no entry routine " + entryRoutine +
                                 ": " + errorText(GetLastError()));
    }
    // The stored pointer is called only from run(), and the library stays loaded, so it stays
    // valid.
    entry_ = reinterpret_cast<DesktopEntryRoutine>(symbol);
}

void ApplicationLibrary::run(const std::vector<std::string>& arguments) const {
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    // argv borrows from arguments and has no trailing null entry. With no arguments, argc is 0.
    entry_(static_cast<int>(argv.size()), argv.data());
}

}  // namespace desktop::win32
