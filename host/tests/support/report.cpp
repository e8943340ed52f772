/*
 * Appends probe report lines to the file that TAVREL_PROBE_REPORT names, and formats values for
 * those lines as lower-case hexadecimal or UTF-8. reportLine looks up the path, opens the file,
 * appends and closes it on every call, so no line stays buffered between calls. A missing variable
 * and a failed open or write all surface as std::runtime_error.
 */
#include "report.h"

#include "desktop/wide_text.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace probe {
namespace {

std::wstring reportPath() {
    // With no buffer, the call returns the size that is needed, terminator included. Zero means
    // the variable is absent or empty.
    const DWORD size = GetEnvironmentVariableW(L"TAVREL_PROBE_REPORT", nullptr, 0);
    if (size == 0) {
        throw std::runtime_error("TAVREL_PROBE_REPORT names no file.");
    }
    std::wstring path(size, L'\0');
    // With a buffer, the call returns the characters copied without the terminator, so the resize
    // trims the trailing null.
    path.resize(GetEnvironmentVariableW(L"TAVREL_PROBE_REPORT", path.data(), size));
    return path;
}

}  // namespace

void reportLine(const std::string& line) {
    HANDLE file =
        CreateFileW(reportPath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("Cannot open the probe report.");
    }
    const std::string text = line + '\n';
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    // The handle is closed before the possible throw, so a failed write does not leave it open.
    CloseHandle(file);
    if (!ok) {
        throw std::runtime_error("Cannot write the probe report.");
    }
}

std::string hexNumber(std::uint64_t value, int digits) {
    char text[32];
    // The star takes the width from digits, padded with zeros: 255 with digits 4 gives "00ff", and
    // digits 0 gives "ff".
    std::snprintf(text, sizeof(text), "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string hexWindow(HWND window) {
    return "0x" + hexNumber(reinterpret_cast<std::uintptr_t>(window));
}

std::string hexBytes(const void* data, std::size_t size) {
    std::string text;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t index = 0; index < size; ++index) {
        text += hexNumber(bytes[index], 2);
    }
    return text;
}

std::string utf8(const std::wstring& text) {
    try {
        return desktop::win32::toUtf8(text);
    } catch (const std::system_error&) {
        return "(invalid)";
    }
}

}  // namespace probe
