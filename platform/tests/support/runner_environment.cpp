#include "runner_environment.h"

#include <QDir>
#include <QFile>

namespace desktop::testing {

QProcessEnvironment runnerEnvironment(const QString& home) {
    const QString runtimeDir = QDir(home).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The threaded render loop stalls on llvmpipe here.
    environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QDir(home).filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    // Xvfb has no session bus; told so, Qt leaves no half-made D-Bus connection behind.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Mesa unloads its software driver when the display closes, and with it the globals that
    // still point at the driver's memory, which LeakSanitizer would then report. Loaded
    // first, the driver stays to the end.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MESA_SOFTWARE_DRIVER));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}

}  // namespace desktop::testing
