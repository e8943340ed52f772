#pragma once

// Creates a console and routes the standard output and error streams, the engine's included,
// to it. Without a console, nothing happens.
void OpenDebugConsole();
