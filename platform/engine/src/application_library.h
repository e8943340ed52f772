#pragma once

#include "desktop_engine.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>

namespace desktop::engine {

// The loaded application library and its entry routine. The library is never unloaded: Qt's
// type and plug-in registries keep pointers into it for the rest of the process.
class ApplicationLibrary {
  public:
    // Throws std::runtime_error naming the library or the symbol that cannot be loaded.
    ApplicationLibrary(const QString& path, const QByteArray& entryRoutine);

    void run(const QList<QByteArray>& arguments) const;

  private:
    QLibrary library_;
    DesktopEntryRoutine entry_ = nullptr;
};

}  // namespace desktop::engine
