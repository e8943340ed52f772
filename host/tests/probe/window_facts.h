#pragma once

#include <windows.h>

#include <string>

namespace probe {

// Report lines about the host's top-level window and the view inside it:
//   window x=<x> y=<y> width=<w> height=<h>          outer rectangle
//   client width=<w> height=<h>
//   view x=<x> y=<y> width=<w> height=<h> parent-is-top=<0|1>   in client coordinates
std::string windowRectLine(HWND top);
std::string clientLine(HWND top);
std::string viewLine(HWND top, HWND view);

//   class name=<name> style=0x<style> extra=<class bytes>,<window bytes> module-is-program=<0|1>
//         icon-is-101=<0|1> cursor-is-arrow=<0|1> background=<0|1> menu=<0|1>
//   window-style overlapped=<0|1> visible=<0|1> dpi=<dpi of the window> awareness=<n>
std::string classLine(HWND top);
std::string styleLine(HWND top);

// Visibility and placement: visible=<0|1> iconic=<0|1> zoomed=<0|1>
std::string showStateText(HWND top);

// The window's title in UTF-8.
std::string titleOf(HWND top);

}  // namespace probe
