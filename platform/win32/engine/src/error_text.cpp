/*
 * Turns a Win32 error code into the system's description as UTF-8, with a numeric fallback.
 */
#include "error_text.h"

#include "desktop/wide_text.h"

#include <windows.h>

namespace desktop::win32 {

std::string errorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Falls back to "error " and the number, for example "error 5", when the system has no text.
    std::wstring text = length ? std::wstring(buffer, length) : L"error " + std::to_wstring(code);
    LocalFree(buffer);
    // System messages end in a line break, which is stripped so the text can be embedded in a
    // longer message.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return toUtf8(text);
}

}  // namespace desktop::win32
