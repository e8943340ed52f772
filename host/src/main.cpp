// Pellix: the Windows program that runs the application of the folder "data" beside it in a
// DPI-aware window, shown at the UI engine's first frame.

#include "debug_console.h"
#include "entry_arguments.h"
#include "host_window.h"

#include "desktop/engine_project.h"

#include <windows.h>

#include <objbase.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kDataFolder[] = L"data";

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // A console of its own only under a debugger, when no parent console can be borrowed.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        OpenDebugConsole();
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // The paths stay relative: the engine resolves them.
    desktop::EngineProject project;
    project.assets_path = std::wstring(kDataFolder) + L"\\app_assets";
    project.icu_data_path = std::wstring(kDataFolder) + L"\\icudtl.dat";
    project.application_library_path = std::wstring(kDataFolder) + L"\\app.so";
    std::vector<std::string> arguments = CollectEntryArguments();
    project.entry_arguments = std::move(arguments);

    HostWindow window(project);
    if (!window.CreateTopWindow(L"Pellix", Win32Window::Point{10, 10},
                                Win32Window::Size{1280, 720})) {
        return EXIT_FAILURE;
    }
    window.SetExitOnDestroy(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return EXIT_SUCCESS;
}
