#pragma once

#include <exception>

namespace desktop {

// Takes an error that escaped the application's code with nobody left to handle it, as a UI
// toolkit does: logs "Unhandled exception: " and the error's text as a critical message of
// Qt's default category, so that the line on the standard error stream begins with
// "Unhandled exception: ". The application goes on running, unless the error ended its start-up
// before it asked for a frame: then the engine ends the run with exit status 1 and the window is
// never shown.
// REQUIRES: error is not null.
void reportUncaughtError(std::exception_ptr error);

}  // namespace desktop
