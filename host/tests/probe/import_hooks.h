#pragma once

#include <windows.h>

namespace probe {

// Routes the program's own calls of ShowWindow and DefWindowProcW (its imports from
// user32.dll) through recorders, which report and pass each call on:
//   ShowWindow <command> visible-before=<0|1>
//   DefWindowProcW 0x001d window-is-top=<0|1>       only for WM_FONTCHANGE
// Calls from other modules, such as the engine, are not seen. Throws std::runtime_error when
// the program imports either function differently.
void hookProgramImports(HWND topWindow);

}  // namespace probe
