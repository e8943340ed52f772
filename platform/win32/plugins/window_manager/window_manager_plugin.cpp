// The Win32 half of the window-manager plug-in: the window that it manages is the top-level
// window that holds the engine's view.

#include "window_manager_plugin.h"

#include "desktop/method_codec.h"
#include "desktop/wide_text.h"

#include <windows.h>

#include <string>
#include <system_error>

using desktop::win32::MethodCall;
using desktop::win32::PlatformError;

namespace {

constexpr char channel[] = "window_manager";

HWND topLevelWindow(DesktopPluginRegistrarRef registrar) {
    const DesktopViewRef view = DesktopPluginRegistrarGetView(registrar);
    if (!view) {
        throw PlatformError("no-window", "The engine has no view window.");
    }
    return GetAncestor(DesktopViewGetHWND(view), GA_ROOT);
}

// The application hears of a title that Windows cannot take as a wrong argument.
std::wstring titleText(const std::string& title) {
    try {
        return desktop::win32::toWide(title);
    } catch (const std::system_error&) {
        throw PlatformError("invalid-arguments", "The title is not valid UTF-8.");
    }
}

void setTitle(DesktopPluginRegistrarRef registrar, const MethodCall& call) {
    if (!call.arguments || !call.arguments->contains("title")) {
        throw PlatformError("invalid-arguments", "setTitle needs the text \"title\".");
    }
    const std::wstring title = titleText(call.arguments->at("title"));
    if (!SetWindowTextW(topLevelWindow(registrar), title.c_str())) {
        throw PlatformError("set-title-failed", "The window refused its new title.");
    }
}

// Gives the reply bytes for one call; empty for a method that this plug-in does not offer.
std::string answer(DesktopPluginRegistrarRef registrar, const uint8_t* message, size_t size) {
    try {
        const MethodCall call =
            desktop::win32::decodeMethodCall({reinterpret_cast<const char*>(message), size});
        if (call.method == "ensureInitialized") {
            return desktop::win32::encodeSuccessReply();
        }
        if (call.method == "setTitle") {
            setTitle(registrar, call);
            return desktop::win32::encodeSuccessReply();
        }
        return {};
    } catch (const PlatformError& error) {
        return desktop::win32::encodeErrorReply(error);
    }
}

void onMessage(DesktopMessengerRef messenger, const char*, const uint8_t* message, size_t size,
               DesktopMessageResponseHandle response, void* user_data) {
    const std::string reply =
        answer(static_cast<DesktopPluginRegistrarRef>(user_data), message, size);
    DesktopMessengerSendResponse(messenger, response,
                                 reinterpret_cast<const uint8_t*>(reply.data()), reply.size());
}

}  // namespace

void WindowManagerPluginRegisterWithRegistrar(DesktopPluginRegistrarRef registrar) {
    DesktopMessengerSetCallback(DesktopPluginRegistrarGetMessenger(registrar), channel, &onMessage,
                                registrar);
}
