#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace desktop::testing {

// The environment in which a test starts the Linux runner in a real window under Xvfb: this
// process's environment, with `home` as the home folder (its configuration and a runtime folder
// inside it), the X11 platform, Qt Quick's basic render loop and the settings that keep the
// sanitizers quiet about Mesa and D-Bus.
QProcessEnvironment runnerEnvironment(const QString& home);

}  // namespace desktop::testing
