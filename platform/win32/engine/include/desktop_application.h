/*
 * What an application library that the Win32 engine runs reaches of that engine, in place of
 * the Qt engine's toolkit binding: the application's side of the messenger, the view's window
 * and the frames that the engine draws.
 *
 * Plain C. Every function must be called on the engine's thread, from the entry routine on and
 * while the engine lives; every callback runs on that thread, from its message loop.
 *
 * A C++ exception that escapes the entry routine means that the application's start-up failed:
 * the engine prints "Unhandled exception: " and its text on the standard error stream and ends
 * the process with exit status 1, before the host's window is shown.
 */
#ifndef DESKTOP_APPLICATION_H
#define DESKTOP_APPLICATION_H

#include "desktop_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs when the engine has drawn a frame; frame counts the frames drawn so far, 1 the first. */
typedef void (*DesktopFrameObserver)(uint64_t frame, void* user_data);

/* The application's messenger, or null when no engine runs. */
DESKTOP_ENGINE_API DesktopMessengerRef DesktopApplicationGetMessenger(void);

/* The view's window, or null when no engine runs or it has no view yet. */
DESKTOP_ENGINE_API HWND DesktopApplicationGetViewWindow(void);

/*
 * Sets the observer that hears of every frame, replacing an earlier one; null stops it. It hears
 * of a frame before the host's next-frame callback runs for that frame, and must not destroy
 * the engine. Ignored when no engine runs.
 */
DESKTOP_ENGINE_API void DesktopApplicationSetFrameObserver(DesktopFrameObserver observer,
                                                           void* user_data);

#ifdef __cplusplus
}
#endif

#endif /* DESKTOP_APPLICATION_H */
