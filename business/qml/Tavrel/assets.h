#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tavrel {

// The app's assets, which lie in the assets folder that the UI engine names.
class Assets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    // The file URL of the asset `path`, relative to the assets folder ("assets/splash.png").
    Q_INVOKABLE QUrl url(const QString& path) const;
};

}  // namespace tavrel
