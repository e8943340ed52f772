#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace probe {

// Appends one line to the file that TAVREL_PROBE_REPORT names (a Windows path). Throws
// std::runtime_error when the variable is missing or the file cannot be written.
void reportLine(const std::string& line);

// Lower-case hexadecimal text of a number, of a window handle, of bytes.
std::string hexNumber(std::uint64_t value, int digits = 0);
std::string hexWindow(HWND window);
std::string hexBytes(const void* data, std::size_t size);

// UTF-16 from Windows in UTF-8 for the report; invalid text gives "(invalid)".
std::string utf8(const std::wstring& text);

}  // namespace probe
