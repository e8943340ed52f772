/*
 * Loads the application library with QLibrary and resolves its entry routine by name at
 * construction, throwing if either step fails; run calls that routine with the given arguments.
 */
#include "application_library.h"

#include <stdexcept>
#include <vector>

namespace desktop::engine {

ApplicationLibrary::ApplicationLibrary(const QString& path, const QByteArray& entryRoutine)
    : library_(path) {
    if (!library_.load()) {
        throw std::runtime_error("Cannot load the application library: " +
                                 library_.errorString().toStdString());
    }
    entry_ = reinterpret_cast<DesktopEntryRoutine>(library_.resolve(entryRoutine.constData()));
    if (!entry_) {
        throw std::runtime_error("The application library has no entry routine " +
                                 entryRoutine.toStdString() + ": " +
                                 library_.errorString().toStdString());
    }
}

void ApplicationLibrary::run(const QList<QByteArray>& arguments) const {
    std::vector<const char*> argv;
    // The argv pointers point into the QByteArrays of arguments, so they stay valid only while
    // that list lives, which covers the call; the array has no null terminator, as the entry
    // routine's contract allows.
    argv.reserve(static_cast<std::size_t>(arguments.size()));
    for (const QByteArray& argument : arguments) {
        argv.push_back(argument.constData());
    }
    entry_(static_cast<int>(argv.size()), argv.data());
}

}  // namespace desktop::engine
