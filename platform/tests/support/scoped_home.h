#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <stdexcept>

namespace desktop::testing {

// Gives this process an empty home folder (HOME, and XDG_CONFIG_HOME inside it) for as long as
// it lives, so that the platform's known folders lie there; restores the earlier values after.
class ScopedHome {
  public:
    ScopedHome() : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
        if (!home_.isValid()) {
            throw std::runtime_error("Cannot make a temporary home folder.");
        }
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral(".config")).toLocal8Bit());
    }
    ~ScopedHome() {
        restore("HOME", oldHome_);
        restore("XDG_CONFIG_HOME", oldConfig_);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    QString path() const { return home_.path(); }

  private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

}  // namespace desktop::testing
