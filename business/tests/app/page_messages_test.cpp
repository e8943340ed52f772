// The way of every page to the app's snack-bar messenger, on a navigator of its own without a
// window: only a page that stands on the navigator shows its messages.

#include "qstring_printer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

// A page that the navigator does not own, so that it outlives its removal, with a stand-in for
// its state that sends messages.
const char* const navigatorSource = R"(
import QtQuick
import QtQuick.Controls
import Tavrel.Components

StackView {
    id: navigator

    initialItem: Item {}

    readonly property QtObject messenger: QtObject {
        property var shown: []

        function show(message) {
            shown = shown.concat([message]);
        }
    }
    readonly property Item page: Item {
        id: page

        QtObject {
            id: state

            signal snackBarMessage(string text)
        }
        PageMessages {
            id: pageMessages
            page: page
            source: state
        }
    }

    function open() {
        push(page, {}, StackView.Immediate);
    }
    function leave() {
        pop(StackView.Immediate);
    }
    // One message from the state, one given to the page's `show`.
    function speak(text) {
        state.snackBarMessage(text + " from the state");
        pageMessages.show(text + " shown");
    }
}
)";

TEST(PageMessagesTest, OnlyAPageOnTheNavigatorShowsItsMessages) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                     [&warnings](const QList<QQmlError>& errors) {
                         for (const QQmlError& error : errors) {
                             warnings.append(error.toString());
                         }
                     });
    QQmlComponent component(&engine);
    component.setData(navigatorSource, QUrl(QStringLiteral("page_messages_test.qml")));
    const std::unique_ptr<QQuickItem> navigator(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(navigator, nullptr) << component.errorString().toStdString();
    const auto shown = [&] {
        return navigator->property("messenger").value<QObject*>()->property("shown").toStringList();
    };
    const auto speak = [&](const char* text) {
        QMetaObject::invokeMethod(navigator.get(), "speak",
                                  Q_ARG(QVariant, QString::fromUtf8(text)));
    };

    QMetaObject::invokeMethod(navigator.get(), "open");
    speak("on top");
    QMetaObject::invokeMethod(navigator.get(), "leave");
    speak("left");

    EXPECT_EQ(shown(), (QStringList{"on top from the state", "on top shown"}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace tavrel
