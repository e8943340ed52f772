#pragma once

#include <string>

namespace desktop::win32 {

// The system's description of a Win32 error code, in UTF-8.
std::string errorText(unsigned long code);

}  // namespace desktop::win32
