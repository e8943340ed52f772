#pragma once

#include <windows.h>

namespace desktop::win32 {

// The engine DLL's own module handle, which owns the engine's window classes.
HINSTANCE engineModule();

// Registers a window class of the engine once per process. Throws std::system_error when the
// class cannot be registered.
void registerEngineWindowClass(const wchar_t* name, WNDPROC procedure);

}  // namespace desktop::win32
