/*
 * Sets up and starts the app's QML shell. It applies the Japanese locale with Qt's translations
 * and the Material style, adds the resource import path, then loads the root TavrelApp.qml.
 */
#include "app/shell/tavrel_app.h"

#include "desktop/toolkit.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTranslator>
#include <QUrl>

#include <memory>
#include <stdexcept>

// The app's QML modules, linked in statically.
Q_IMPORT_QML_PLUGIN(TavrelPlugin)
Q_IMPORT_QML_PLUGIN(TavrelThemePlugin)
Q_IMPORT_QML_PLUGIN(TavrelComponentsPlugin)

namespace tavrel {
namespace {

void useJapaneseLocale() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The translator is parented to the application object, so it lives as long as the
    // application. release hands it over only after a successful load. A failed load frees it
    // before the throw.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qt_ja"), folder)) {
        throw std::runtime_error("Cannot load Qt's Japanese translations qt_ja from " +
                                 folder.toStdString());
    }
    QCoreApplication::installTranslator(translator.release());
}

}  // namespace

void runTavrelApp() {
    useJapaneseLocale();
    // The style must be set before any QML is loaded, which runApp does last.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Where the modules' resources lie; Qt 6.4 does not look there by itself.
    desktop::qmlEngine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    desktop::runApp(QUrl(QStringLiteral("qrc:/qt/qml/Tavrel/TavrelApp.qml")));
}

}  // namespace tavrel
