/*
 * Finds the engine DLL's own module and registers window classes under it, so the classes belong
 * to the DLL and not to the host's executable.
 */
#include "engine_module.h"

#include <system_error>

namespace desktop::win32 {

HINSTANCE engineModule() {
    HMODULE module = nullptr;
    // Looks up the module that holds this function's own address. With the unchanged-refcount
    // flag, no FreeLibrary is needed, and module stays null if the call fails.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&engineModule), &module);
    return module;
}

void registerEngineWindowClass(const wchar_t* name, WNDPROC procedure) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A class already registered is reused as it is, so later views in the same process do not
    // fail registration.
    if (GetClassInfoExW(engineModule(), name, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = engineModule();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass)) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Cannot register an engine window class");
    }
}

}  // namespace desktop::win32
