#pragma once

#include "arvex/box.h"

#include <QString>

#include <memory>

namespace tavrel {

// The app's two boxes: its settings and its advice logs, one log per save of the home page.
inline const QString prefsBoxName = QStringLiteral("prefs");
inline const QString adviceLogsBoxName = QStringLiteral("adviceLogs");

// The open boxes of the process's engine entry object. REQUIRES: the box is open, else the
// engine's error.
std::shared_ptr<arvex::Box> prefsBox();
std::shared_ptr<arvex::Box> adviceLogsBox();

}  // namespace tavrel
