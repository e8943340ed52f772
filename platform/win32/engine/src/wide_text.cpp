/*
 * Converts between UTF-16 and UTF-8 by asking the Win32 conversion calls for the output size
 * first, then converting into a buffer of exactly that size. Strict flags make invalid text fail
 * instead of being replaced. errorText fetches a system message for an error code and converts it
 * the same way.
 */
#include "wide_text.h"

#include <windows.h>

#include <system_error>

namespace desktop::win32 {

std::string toUtf8(const std::wstring& text) {
    // Empty text returns early because the conversion calls treat a zero input length as an error.
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length,
                                         nullptr, 0, nullptr, nullptr);
    // A zero size means the input was rejected, and GetLastError gives the reason carried by the
    // exception.
    if (size == 0) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Text is not valid UTF-16");
    }
    // Because the input length is explicit, the result holds no terminator: L"ab" gives size 2.
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring toWide(const std::string& text) {
    // Empty text is handled here for the same reason as in toUtf8.
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size == 0) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Text is not valid UTF-8");
    }
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, result.data(), size);
    return result;
}

std::string errorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its pointer
    // through &buffer. On failure buffer stays null, and LocalFree accepts that.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // With no system text, a fallback such as "error 12345" is used.
    std::wstring text = length ? std::wstring(buffer, length) : L"error " + std::to_wstring(code);
    LocalFree(buffer);
    // System messages end with a line break and sometimes a space, which are trimmed.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return toUtf8(text);
}

}  // namespace desktop::win32
