/*
 * The UI engine's embedding interface: what a host program calls to run the application library
 * in a view, and what plug-ins call to talk to the application over named channels.
 *
 * Plain C, so that one header serves the Qt engine, the Win32 engine, every plug-in and a
 * Win32 host built with mingw-w64. Every function must be called on the thread that created the
 * engine (the UI thread); every callback runs on that thread too, from the engine's event loop.
 *
 * A messenger belongs to one of two sides: the plug-ins' (the messenger of every registrar) or
 * the application's (the one of the toolkit binding). What one side sends on a channel reaches
 * the callback that the other side set for that channel.
 */
#ifndef DESKTOP_ENGINE_H
#define DESKTOP_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef _WIN32
#include <windows.h>
#endif

/* Marks a function that a shared library exports; plug-in headers use it too. */
#if defined(_WIN32)
#define DESKTOP_EXPORT __declspec(dllexport)
#else
#define DESKTOP_EXPORT __attribute__((visibility("default")))
#endif

#if defined(desktop_engine_EXPORTS)
#define DESKTOP_ENGINE_API DESKTOP_EXPORT
#else
#define DESKTOP_ENGINE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DesktopEngine* DesktopEngineRef;
typedef struct DesktopViewController* DesktopViewControllerRef;
typedef struct DesktopView* DesktopViewRef;
typedef struct DesktopPluginRegistrar* DesktopPluginRegistrarRef;
typedef struct DesktopMessenger* DesktopMessengerRef;
/* One received message that still waits for its answer. */
typedef struct DesktopMessageResponse* DesktopMessageResponseHandle;

#ifdef _WIN32
typedef HWND DesktopNativeWindow;
typedef HMONITOR DesktopMonitorRef;
typedef UINT DesktopWindowMessage;
typedef WPARAM DesktopWParam;
typedef LPARAM DesktopLParam;
typedef LRESULT DesktopLResult;
#else
/* The Qt engine's view window: a QWindow (a QQuickWindow), seen through an opaque pointer. */
typedef struct DesktopNativeWindowObject* DesktopNativeWindow;
/* A QScreen seen through an opaque pointer; null stands for the primary screen. */
typedef struct DesktopMonitorObject* DesktopMonitorRef;
typedef uint32_t DesktopWindowMessage;
typedef uintptr_t DesktopWParam;
typedef intptr_t DesktopLParam;
typedef intptr_t DesktopLResult;
#endif

/*
 * The project that an engine runs. Relative paths are resolved against the folder of the
 * running executable. The engine copies everything it needs; the caller keeps ownership.
 */
typedef struct {
    /* Folder of the application's assets. */
    const wchar_t* assets_path;
    /* ICU data file. The Qt engine takes ICU from the system and does not read it. */
    const wchar_t* icu_data_path;
    /* The application library that the engine loads and runs. */
    const wchar_t* application_library_path;
    /* Exported C symbol of the entry routine; null or empty means "tavrel_app_main". */
    const char* entry_routine;
    /* Arguments for the entry routine, UTF-8; entry_arguments may be null when the count is 0. */
    int entry_argument_count;
    const char** entry_arguments;
    /* Reserved engine settings; hosts pass 0. */
    int32_t reserved_setting_1;
    int32_t reserved_setting_2;
} DesktopEngineProperties;

/*
 * The application library's entry routine. argv holds argc UTF-8 texts (not terminated by a
 * null entry); they stay valid only during the call.
 */
typedef void (*DesktopEntryRoutine)(int argc, const char** argv);

/* Runs once when the engine has drawn its next frame. */
typedef void (*DesktopNextFrameCallback)(void* user_data);

/*
 * Receives one message sent on a channel. The message bytes stay valid only during the call.
 * Every response handle must be answered exactly once with DesktopMessengerSendResponse, now or
 * later; the answer is dropped when the sender wanted none.
 */
typedef void (*DesktopMessageCallback)(DesktopMessengerRef messenger, const char* channel,
                                       const uint8_t* message, size_t message_size,
                                       DesktopMessageResponseHandle response, void* user_data);

/*
 * Receives the answer to a message sent with DesktopMessengerSendWithReply. An empty answer
 * (size 0) means that nothing handled the message: no callback listens on the channel, or its
 * handler does not know the message. The bytes stay valid only during the call.
 */
typedef void (*DesktopBinaryReply)(const uint8_t* reply, size_t reply_size, void* user_data);

/* Runs when the registrar's engine is destroyed, so that a plug-in can free its state. */
typedef void (*DesktopRegistrarDestructionHandler)(void* user_data);

/*
 * Creates an engine for the project: makes the Qt application object when the process has
 * none, resolves the paths and loads the application library. Returns null, after a message on
 * the standard error stream, when the library or its entry routine cannot be loaded or another
 * engine already exists. The entry routine runs once a view controller has taken the engine.
 */
DESKTOP_ENGINE_API DesktopEngineRef DesktopEngineCreate(const DesktopEngineProperties* properties);

/* Destroys an engine that no view controller has taken over. Null is ignored. */
DESKTOP_ENGINE_API void DesktopEngineDestroy(DesktopEngineRef engine);

/*
 * Creates a hidden view of width x height pixels over the engine (the Qt engine takes them as
 * Qt's device-independent pixels) and takes the engine over, whether or not it succeeds; on
 * success the entry routine is queued on the event loop. Returns null when the view cannot be
 * made, for a size of 0 or below or a null engine (an engine given is then destroyed).
 */
DESKTOP_ENGINE_API DesktopViewControllerRef DesktopViewControllerCreate(int width, int height,
                                                                        DesktopEngineRef engine);

/* Destroys the view, the engine and with them the running application. Null is ignored. */
DESKTOP_ENGINE_API void DesktopViewControllerDestroy(DesktopViewControllerRef controller);

/* The controller's view; it lives as long as the controller. */
DESKTOP_ENGINE_API DesktopViewRef DesktopViewControllerGetView(DesktopViewControllerRef controller);

/*
 * The view's native window. The Qt engine gives its QQuickWindow. It stays hidden until the
 * host shows it, except that, once the application has content to draw, the engine maps it at
 * opacity 0 so that Qt can draw the first frame; showing it means setting opacity 1 and
 * showing it normally.
 */
DESKTOP_ENGINE_API DesktopNativeWindow DesktopViewGetHWND(DesktopViewRef view);

/*
 * Offers a message of the host's top-level window to the engine first. Returns true, with
 * *result filled in, when the engine has handled it; then the host must not handle it itself.
 * The Qt engine handles no such message.
 */
DESKTOP_ENGINE_API bool DesktopViewControllerHandleTopLevelWindowProc(
    DesktopViewControllerRef controller, DesktopNativeWindow window, DesktopWindowMessage message,
    DesktopWParam wparam, DesktopLParam lparam, DesktopLResult* result);

/* Takes up changed system fonts and redraws. */
DESKTOP_ENGINE_API void DesktopEngineReloadSystemFonts(DesktopEngineRef engine);

/*
 * Sets the callback to run once, when the engine has drawn its next frame; it replaces one set
 * before that has not run yet. It runs from the event loop, never inside this call.
 */
DESKTOP_ENGINE_API void DesktopEngineSetNextFrameCallback(DesktopEngineRef engine,
                                                          DesktopNextFrameCallback callback,
                                                          void* user_data);

/* Asks for a new frame of the view; a window that cannot be seen yet draws none. */
DESKTOP_ENGINE_API void DesktopViewControllerForceRedraw(DesktopViewControllerRef controller);

/*
 * The registrar for the named plug-in, which its registration function takes. One registrar
 * per name, owned by the engine and valid while it lives.
 */
DESKTOP_ENGINE_API DesktopPluginRegistrarRef DesktopEngineGetRegistrar(DesktopEngineRef engine,
                                                                       const char* plugin_name);

/*
 * Dots per inch of a monitor, 96 meaning a scale of 1. The Qt engine answers the screen's
 * logical DPI, or 96 while no Qt application exists.
 */
DESKTOP_ENGINE_API uint32_t DesktopGetDpiForMonitor(DesktopMonitorRef monitor);

/*
 * Binds the engine's standard output streams again after the host has reopened its own (a new
 * console). The Qt engine writes through the C streams that it shares with the host, so there
 * is nothing to bind again.
 */
DESKTOP_ENGINE_API void DesktopResyncOutputStreams(void);

/* The messenger through which the plug-in talks to the application; valid while the engine. */
DESKTOP_ENGINE_API DesktopMessengerRef
DesktopPluginRegistrarGetMessenger(DesktopPluginRegistrarRef registrar);

/* The engine's view, or null while no view controller has taken the engine. */
DESKTOP_ENGINE_API DesktopViewRef
DesktopPluginRegistrarGetView(DesktopPluginRegistrarRef registrar);

/* Sets the handler to run when the registrar's engine is destroyed; replaces an earlier one. */
DESKTOP_ENGINE_API void DesktopPluginRegistrarSetDestructionHandler(
    DesktopPluginRegistrarRef registrar, DesktopRegistrarDestructionHandler handler,
    void* user_data);

/*
 * Makes callback the receiver of the messages that the other side sends on channel (UTF-8),
 * replacing an earlier one; a null callback stops listening.
 */
DESKTOP_ENGINE_API void DesktopMessengerSetCallback(DesktopMessengerRef messenger,
                                                    const char* channel,
                                                    DesktopMessageCallback callback,
                                                    void* user_data);

/*
 * Answers a received message with size bytes (copied). REQUIRES: response is an open handle
 * received through this messenger; it is closed by the call.
 */
DESKTOP_ENGINE_API void DesktopMessengerSendResponse(DesktopMessengerRef messenger,
                                                     DesktopMessageResponseHandle response,
                                                     const uint8_t* data, size_t size);

/*
 * Sends size bytes (copied) on channel to the other side, without waiting for an answer. The
 * message is delivered from the event loop; with nobody listening it is dropped.
 */
DESKTOP_ENGINE_API void DesktopMessengerSend(DesktopMessengerRef messenger, const char* channel,
                                             const uint8_t* data, size_t size);

/*
 * Sends like DesktopMessengerSend and passes the answer to reply, from the event loop, never
 * inside this call. reply runs at most once: not at all when the engine is destroyed first.
 */
DESKTOP_ENGINE_API void DesktopMessengerSendWithReply(DesktopMessengerRef messenger,
                                                      const char* channel, const uint8_t* data,
                                                      size_t size, DesktopBinaryReply reply,
                                                      void* user_data);

#ifdef __cplusplus
}
#endif

#endif /* DESKTOP_ENGINE_H */
