/*
 * Builds a Project from the host's properties. Each path is joined to the running executable's
 * folder and normalised, the entry routine falls back to a default when none or an empty one is
 * given, and the entry arguments are copied into owned strings.
 */
#include "project.h"

#include <windows.h>

#include <system_error>

namespace desktop::win32 {
namespace {

constexpr char defaultEntryRoutine[] = "tavrel_app_main";

std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // When the buffer is too small, GetModuleFileNameW returns the buffer size. The buffer
    // therefore doubles until the length is smaller: a 300-character path in 260 slots returns
    // 260, grows to 520, then returns 300.
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "Cannot find the program's own file");
        }
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path resolvedPath(const std::filesystem::path& folder, const wchar_t* path) {
    // A null path yields the folder itself. An absolute path replaces the folder under operator/,
    // and lexically_normal removes "." and ".." without touching the disk.
    return (folder / (path ? path : L"")).lexically_normal();
}

}  // namespace

Project Project::fromProperties(const DesktopEngineProperties& properties) {
    const std::filesystem::path folder = programFolder();
    Project project;
    project.assetsPath = resolvedPath(folder, properties.assets_path);
    project.icuDataPath = resolvedPath(folder, properties.icu_data_path);
    project.applicationLibraryPath = resolvedPath(folder, properties.application_library_path);
    project.entryRoutine = properties.entry_routine && properties.entry_routine[0] != '\0'
                               ? properties.entry_routine
                               : defaultEntryRoutine;
    // entry_arguments must hold at least entry_argument_count strings; a count of zero or below
    // copies none.
    for (int index = 0; index < properties.entry_argument_count; ++index) {
        project.entryArguments.emplace_back(properties.entry_arguments[index]);
    }
    return project;
}

}  // namespace desktop::win32
