/*
 * Appends one line per call to the file named by DESKTOP_ENGINE_TRACE, opening it for append and
 * closing it again on every call, with read and write sharing so others can open it meanwhile. Any
 * failure to open or fully write ends the process.
 */
#include "trace.h"

#include "error_text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace desktop::win32 {
namespace {

std::wstring tracePath() {
    // With a null buffer the call returns the size including the terminator. The second call
    // returns the length without it, so a 5-character value gives 6, then 5.
    const DWORD size = GetEnvironmentVariableW(L"DESKTOP_ENGINE_TRACE", nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"DESKTOP_ENGINE_TRACE", path.data(), size));
    return path;
}

[[noreturn]] void failTrace(DWORD code) {
    std::fprintf(stderr, "desktop_engine: cannot write the engine trace: %s\n",
                 errorText(code).c_str());
    std::abort();
}

}  // namespace

void trace(const std::string& line) {
    const std::wstring path = tracePath();
    if (path.empty()) {
        return;
    }
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failTrace(GetLastError());
    }
    const std::string text = line + '\n';
    DWORD written = 0;
    const bool ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    // The error code is read before CloseHandle, which could overwrite it.
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (!ok) {
        failTrace(code);
    }
}

}  // namespace desktop::win32
