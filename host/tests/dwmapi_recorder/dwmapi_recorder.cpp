// dwmapi.dll for the host's tests: put beside Pellix.exe and preferred to the system's (Wine's
// WINEDLLOVERRIDES "dwmapi=n"), it records every title-bar attribute that the program sets,
// which the system's own stub would accept without a trace:
//   DwmSetWindowAttribute window=<handle> attribute=<n> value=<32-bit value> size=<bytes>

#include "report.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    std::uint32_t number = 0;
    if (value != nullptr && size == sizeof(number)) {
        std::memcpy(&number, value, sizeof(number));
    }
    try {
        probe::reportLine("DwmSetWindowAttribute window=" + probe::hexWindow(window) +
                          " attribute=" + std::to_string(attribute) +
                          " value=" + std::to_string(number) + " size=" + std::to_string(size));
    } catch (const std::exception&) {
        // A call that cannot be recorded must not look like one that was never made.
        std::terminate();
    }
    return S_OK;
}
