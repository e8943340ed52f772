#pragma once

#include <string>

namespace desktop::win32 {

// When the environment variable DESKTOP_ENGINE_TRACE names a file, appends the line to it, so
// that a test can see what a host asked of the engine and in which order:
//   engine-create | engine-create-failed
//   view-controller-create <width>x<height> | view-controller-destroy
//   registrar <plug-in name> view=<0|1> embedded=<0|1>
//   window-message 0x<message>        a top-level window message offered to the engine
//   reload-fonts
//   entry-routine-failed              the process ends with exit status 1 right after it
// A trace that cannot be written ends the process, after a message on the standard error.
void trace(const std::string& line);

}  // namespace desktop::win32
