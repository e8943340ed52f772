/*
 * Rewrites slots in the executable's own import address table so that its calls of ShowWindow and
 * DefWindowProcW reach recorders, which report and then call the saved address. The recorders read
 * the saved originals and watched window from file-level state, so they must be set before any
 * recorded call.
 */
#include "import_hooks.h"

#include "report.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace probe {
namespace {

using ShowWindowFunction = BOOL(WINAPI*)(HWND, int);
using DefWindowProcFunction = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

ShowWindowFunction originalShowWindow = nullptr;
DefWindowProcFunction originalDefWindowProc = nullptr;
HWND watchedWindow = nullptr;

BOOL WINAPI recordShowWindow(HWND window, int command) {
    // Visibility is read before the call is passed on, so the line shows the state the command
    // starts from.
    reportLine("ShowWindow " + std::to_string(command) +
               " visible-before=" + (IsWindowVisible(window) ? "1" : "0"));
    return originalShowWindow(window, command);
}

LRESULT WINAPI recordDefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Only WM_FONTCHANGE, 0x001d, is reported; every message still goes on to the saved
    // DefWindowProcW.
    if (message == WM_FONTCHANGE) {
        reportLine("DefWindowProcW 0x001d window-is-top=" +
                   std::string(window == watchedWindow ? "1" : "0"));
    }
    return originalDefWindowProc(window, message, wparam, lparam);
}

// Puts replacement in place of the program's import of function from library and gives back
// the address that was there.
ULONG_PTR replaceImport(const char* library, const char* function, ULONG_PTR replacement) {
    // The DOS header gives the offset of the NT headers, whose import directory lists one
    // descriptor per library, ended by one with a zero Name.
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) {
            continue;
        }
        // OriginalFirstThunk holds the names and FirstThunk the resolved addresses, entry for
        // entry, so both advance together until a zero name.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(name->Name), function) != 0) {
                continue;
            }
            DWORD protection = 0;
            // The slot may lie in a read-only page, so it is made writable just for the write,
            // then its old protection is put back.
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE,
                           &protection);
            const ULONG_PTR original = slots->u1.Function;
            slots->u1.Function = replacement;
            VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection,
                           &protection);
            return original;
        }
    }
    throw std::runtime_error(std::string("The program does not import ") + function + ".");
}

}  // namespace

// ShowWindow is swapped first; if the DefWindowProcW lookup throws, the ShowWindow hook stays in
// place.
void hookProgramImports(HWND topWindow) {
    watchedWindow = topWindow;
    originalShowWindow = reinterpret_cast<ShowWindowFunction>(
        replaceImport("user32.dll", "ShowWindow", reinterpret_cast<ULONG_PTR>(&recordShowWindow)));
    originalDefWindowProc = reinterpret_cast<DefWindowProcFunction>(replaceImport(
        "user32.dll", "DefWindowProcW", reinterpret_cast<ULONG_PTR>(&recordDefWindowProc)));
}

}  // namespace probe
