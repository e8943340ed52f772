#pragma once

#include <QString>

// The application's half of the known-folder lookup; it needs no host registration.
namespace desktop {

// Absolute path of the user's Documents folder (on Windows the known folder
// FOLDERID_Documents). Throws std::runtime_error when the platform names none.
QString documentsFolder();

}  // namespace desktop
