/*
 * Gives the process a console of its own, reopens stdout and stderr on it, then brings the C++
 * streams and the engine's output back in step.
 */
#include "debug_console.h"

#include "desktop_engine.h"

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <iostream>

void OpenDebugConsole() {
    // When no console can be made, the streams stay as they were.
    if (!AllocConsole()) {
        return;
    }
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) {
        // Errors then go wherever the output goes.
        _dup2(_fileno(stdout), 2);
    }
    std::ios::sync_with_stdio(true);
    DesktopResyncOutputStreams();
}
