/*
 * Converts between UTF-16 and UTF-8 over string views. Each direction first asks Windows for the
 * output size and throws through invalid when that is zero, then converts into a string of exactly
 * that size.
 */
#include "desktop/wide_text.h"

#include <windows.h>

#include <system_error>

namespace desktop::win32 {
namespace {

// The system_error is built from GetLastError at once, before later calls can change it.
[[noreturn]] void invalid(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace

std::string toUtf8(std::wstring_view text) {
    // Empty input returns early because the conversion calls reject a zero input length.
    if (text.empty()) {
        return {};
    }
    // Passing the length explicitly lets views that are not null-terminated be converted, and
    // keeps any terminator out of the result.
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length,
                                         nullptr, 0, nullptr, nullptr);
    if (size == 0) {
        invalid("Text is not valid UTF-16");
    }
    std::string result(static_cast<std::size_t>(size), '\0');
    // The second call reuses the measured size, so it fills result exactly.
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::wstring toWide(std::string_view text) {
    // Empty input returns early for the same reason as in toUtf8.
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size == 0) {
        invalid("Text is not valid UTF-8");
    }
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    // The buffer is sized by the first call, so the conversion fills it exactly.
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, result.data(), size);
    return result;
}

}  // namespace desktop::win32
