// The probe: a stand-in application library for the host's tests under Wine, built as
// data\app.so. It reports (support/report.h) what it received and what it sees of the host,
// starts up through the window-manager plug-in as the app does, then gives the host's window a
// font change, a theme change, a new size and a DPI change, and closes it. The environment
// variable TAVREL_PROBE_ENDING ("close" when not set) changes the end: "quit" posts a quit
// message to the thread while the window is open instead, and "throw" makes the entry routine
// fail once it has installed its observers. Its lines, besides those of window_facts.h,
// resource_facts.h, import_hooks.h and apartment_facts.h:
//   arguments <count>
//   argument <hex of its UTF-8 bytes>                 one line per argument
//   at-entry <show state> title=<title>
//   top-window <handle>
//   frame <n> visible=<0|1>                           each frame that the engine draws
//   after-first-frame <show state>                    once the loop has turned after frame 1
//   reply <method> ok | reply <method> error <code> | reply <method> none
//   title <title after setTitle>
//   font-change begin | font-change end result=<result>
//   theme-change value=<value written, or missing> | theme-change end
//   resized <client line> | resized <view line>
//   dpi-changed <window line> | dpi-changed <client line> | dpi-changed <view line>
//   closing | quitting | throwing
//   error <what>                                      when the probe itself fails

#include "apartment_facts.h"
#include "desktop/method_codec.h"
#include "desktop_application.h"
#include "import_hooks.h"
#include "report.h"
#include "resource_facts.h"
#include "window_facts.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using desktop::win32::TextMap;
using probe::reportLine;

namespace {

constexpr char kWindowManager[] = "window_manager";
constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct ProbeState {
    HWND top = nullptr;
    HWND view = nullptr;
    bool titled = false;
    bool shown = false;
    bool poked = false;
};

ProbeState state;

// How the run ends: TAVREL_PROBE_ENDING, "close" when it is not set.
std::wstring ending() {
    wchar_t value[8] = {};
    const DWORD length = GetEnvironmentVariableW(L"TAVREL_PROBE_ENDING", value, 8);
    const std::wstring text = length == 0 ? L"close" : std::wstring(value, length < 8 ? length : 0);
    if (text != L"close" && text != L"quit" && text != L"throw") {
        throw std::invalid_argument("TAVREL_PROBE_ENDING is none of close, quit and throw.");
    }
    return text;
}

// Runs a step of the probe; a failure is reported and ends the run by closing the window.
template <typename Step>
void guarded(Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        reportLine(std::string("error ") + error.what());
        PostMessageW(state.top, WM_CLOSE, 0, 0);
    }
}

void changeFonts() {
    reportLine("font-change begin");
    const LRESULT result = SendMessageW(state.top, WM_FONTCHANGE, 0, 0);
    reportLine("font-change end result=" + std::to_string(result));
}

// Writes the opposite light-theme value, when there is one, so that the host's reaction shows
// that it reads the value again.
void changeTheme() {
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                     nullptr, &light, &size) == ERROR_SUCCESS) {
        const DWORD flipped = light == 0 ? 1 : 0;
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD,
                        &flipped, sizeof(flipped));
        reportLine("theme-change value=" + std::to_string(flipped));
    } else {
        reportLine("theme-change value=missing");
    }
    SendMessageW(state.top, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    reportLine("theme-change end");
}

void resize() {
    SetWindowPos(state.top, nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    reportLine("resized " + probe::clientLine(state.top));
    reportLine("resized " + probe::viewLine(state.top, state.view));
}

// What Windows sends when the window moves to a monitor of 144 DPI: the new DPI and the
// rectangle that it suggests for the window there.
void changeDpi() {
    RECT suggested{40, 30, 40 + 1100, 30 + 700};
    SendMessageW(state.top, WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    reportLine("dpi-changed " + probe::windowRectLine(state.top));
    reportLine("dpi-changed " + probe::clientLine(state.top));
    reportLine("dpi-changed " + probe::viewLine(state.top, state.view));
}

// Once the title is set and the window shown: the later checks, then the end of the run.
void pokeWhenReady() {
    if (!state.titled || !state.shown || state.poked) {
        return;
    }
    state.poked = true;
    changeFonts();
    changeTheme();
    resize();
    changeDpi();
    if (ending() == L"quit") {
        reportLine("quitting");
        PostQuitMessage(0);
    } else {
        reportLine("closing");
        PostMessageW(state.top, WM_CLOSE, 0, 0);
    }
}

struct PendingCall {
    std::string method;
    void (*then)();
};

void onReply(const uint8_t* reply, size_t size, void* userData) {
    const std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(userData));
    guarded([&] {
        if (size == 0) {
            reportLine("reply " + call->method + " none");
            return;
        }
        try {
            desktop::win32::decodeReply({reinterpret_cast<const char*>(reply), size});
        } catch (const desktop::win32::PlatformError& error) {
            reportLine("reply " + call->method + " error " + error.code());
            return;
        }
        reportLine("reply " + call->method + " ok");
        call->then();
    });
}

void callWindowManager(const std::string& method, std::optional<TextMap> arguments,
                       void (*then)()) {
    const std::string bytes = desktop::win32::encodeMethodCall({method, std::move(arguments)});
    DesktopMessengerSendWithReply(DesktopApplicationGetMessenger(), kWindowManager,
                                  reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  &onReply, new PendingCall{method, then});
}

void afterTitle() {
    reportLine("title " + probe::titleOf(state.top));
    state.titled = true;
    pokeWhenReady();
}

void afterInitialized() {
    callWindowManager("setTitle", TextMap{{"title", "Tavrel"}}, &afterTitle);
}

void CALLBACK afterFirstFrame(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    guarded([] {
        reportLine("after-first-frame " + probe::showStateText(state.top));
        state.shown = true;
        pokeWhenReady();
    });
}

void onFrame(uint64_t frame, void*) {
    guarded([frame] {
        reportLine("frame " + std::to_string(frame) +
                   " visible=" + (IsWindowVisible(state.top) ? "1" : "0"));
        if (frame == 1) {
            // The host's next-frame callback runs after this observer; look once it has.
            SetTimer(nullptr, 0, 0, &afterFirstFrame);
        }
    });
}

void reportWindow() {
    reportLine("at-entry " + probe::showStateText(state.top) +
               " title=" + probe::titleOf(state.top));
    reportLine("top-window " + probe::hexWindow(state.top));
    reportLine(probe::windowRectLine(state.top));
    reportLine(probe::clientLine(state.top));
    reportLine(probe::viewLine(state.top, state.view));
    reportLine(probe::classLine(state.top));
    reportLine(probe::styleLine(state.top));
    reportLine(probe::apartmentLine());
    for (const std::string& line : probe::resourceLines()) {
        reportLine(line);
    }
}

}  // namespace

extern "C" __declspec(dllexport) void tavrel_app_main(int argc, const char** argv) {
    reportLine("arguments " + std::to_string(argc));
    for (int index = 0; index < argc; ++index) {
        reportLine("argument " + probe::hexBytes(argv[index], std::string(argv[index]).size()));
    }
    state.view = DesktopApplicationGetViewWindow();
    state.top = GetAncestor(state.view, GA_ROOT);
    guarded([] {
        reportWindow();
        probe::hookProgramImports(state.top);
        DesktopApplicationSetFrameObserver(&onFrame, nullptr);
        callWindowManager("ensureInitialized", std::nullopt, &afterInitialized);
    });
    if (ending() == L"throw") {
        reportLine("throwing");
        throw std::runtime_error("The probe's start-up fails.");
    }
}
