/*
 * Builds a Project from the host's properties. Each path is resolved against the executable's
 * folder, and the entry routine falls back to a default name. The entry arguments are copied as
 * byte strings.
 */
#include "project.h"

#include <QCoreApplication>
#include <QDir>

namespace desktop::engine {
namespace {

constexpr char defaultEntryRoutine[] = "tavrel_app_main";

QString resolvedPath(const wchar_t* path) {
    const QString text = path ? QString::fromWCharArray(path) : QString();
    // absoluteFilePath keeps an absolute path as it is and joins a relative one to the folder;
    // cleanPath then removes "." and ".." parts.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(text));
}

}  // namespace

Project Project::fromProperties(const DesktopEngineProperties& properties) {
    Project project;
    project.assetsPath = resolvedPath(properties.assets_path);
    project.icuDataPath = resolvedPath(properties.icu_data_path);
    project.applicationLibraryPath = resolvedPath(properties.application_library_path);
    // A null or empty entry routine gives the default name.
    project.entryRoutine = properties.entry_routine && properties.entry_routine[0] != '\0'
                               ? QByteArray(properties.entry_routine)
                               : QByteArray(defaultEntryRoutine);
    // entry_arguments must hold entry_argument_count strings; a count of zero or less copies none.
    for (int index = 0; index < properties.entry_argument_count; ++index) {
        project.entryArguments.append(QByteArray(properties.entry_arguments[index]));
    }
    return project;
}

}  // namespace desktop::engine
