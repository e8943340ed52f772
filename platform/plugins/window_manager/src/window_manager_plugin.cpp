/*
 * Serves the channel "window_manager" through MethodDispatcher. ensureInitialized answers null.
 * setTitle checks its argument and sets the title of the engine's view window. It fails with a
 * PlatformError when the argument or the view is missing.
 */
#include "window_manager_plugin.h"

#include "desktop/method_dispatcher.h"
#include "desktop/platform_error.h"

#include <QCborMap>
#include <QWindow>

namespace {

QWindow& viewWindow(DesktopPluginRegistrarRef registrar) {
    const DesktopViewRef view = DesktopPluginRegistrarGetView(registrar);
    if (!view) {
        throw desktop::PlatformError(QStringLiteral("no-window"),
                                     QStringLiteral("The engine has no view window."));
    }
    // The handle from DesktopViewGetHWND is read as the view's QWindow, as the runner reads it
    // too.
    return *reinterpret_cast<QWindow*>(DesktopViewGetHWND(view));
}

QCborValue setTitle(DesktopPluginRegistrarRef registrar, const QCborValue& arguments) {
    // A non-map argument gives an empty map, so the title test fails as it does for a missing key.
    const QCborValue title = arguments.toMap().value(QStringLiteral("title"));
    if (!title.isString()) {
        throw desktop::PlatformError(QStringLiteral("invalid-arguments"),
                                     QStringLiteral("setTitle needs the text \"title\"."));
    }
    viewWindow(registrar).setTitle(title.toString());
    return QCborValue(nullptr);
}

}  // namespace

void WindowManagerPluginRegisterWithRegistrar(DesktopPluginRegistrarRef registrar) {
    // The setTitle handler captures the registrar, so each call looks the view up again instead of
    // keeping it.
    desktop::MethodDispatcher::install(
        registrar, "window_manager",
        {{QStringLiteral("ensureInitialized"),
          [](const QCborValue&) { return QCborValue(nullptr); }},
         {QStringLiteral("setTitle"),
          [registrar](const QCborValue& arguments) { return setTitle(registrar, arguments); }}});
}
