#pragma once

#include <string>

namespace desktop::win32 {

// UTF-16 from the engine's interface and Windows into UTF-8 for messages and file names, and
// back. Throws std::system_error for text that is not valid in its encoding.
std::string toUtf8(const std::wstring& text);
std::wstring toWide(const std::string& text);

// The system's description of a Win32 error code, in UTF-8.
std::string errorText(unsigned long code);

}  // namespace desktop::win32
