/*
 * Implements PageHarness and two helpers. The constructor compiles inline QML into a StackView
 * navigator that has a recording messenger and a Component wrapping the requested page type. The
 * other methods reach that navigator through QMetaObject calls and properties. findItem searches
 * an item tree depth first, and settle spins the event loop.
 */
#include "page_harness.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QQmlComponent>
#include <QThread>
#include <QVariant>

#include <stdexcept>

namespace tavrel::testing {

// Pre-order, depth first: a parent is checked before its children, and children in childItems
// order, so the first match in that order wins.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

void settle() {
    // Twenty rounds with 10 ms sleeps, so at least about 200 ms pass, with events handled between
    // them.
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

PageHarness::PageHarness(const QString& page) {
    // The Tavrel module named in the QML imports is resolved under this resource path.
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    // %1 becomes the page type. Wrapping it in a Component makes each push create a new page, and
    // StackView.Immediate skips transitions.
    component.setData(QStringLiteral(R"(
import QtQuick
import QtQuick.Controls
import Tavrel

StackView {
    width: 1280
    height: 720
    initialItem: Item {}

    readonly property QtObject messenger: QtObject {
        property var shown: []

        function show(message) {
            shown = shown.concat([message]);
        }
    }

    function open() {
        return push(page, {}, StackView.Immediate);
    }

    function leave() {
        pop(StackView.Immediate);
    }

    Component {
        id: page

        %1 {}
    }
}
)")
                          .arg(page)
                          .toUtf8(),
                      QUrl(QStringLiteral("page_harness.qml")));
    // navigator_ takes ownership of the created root. Null means creation failed or the root was
    // no QQuickItem, and the component's errors go into the exception.
    navigator_.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!navigator_) {
        throw std::runtime_error("Cannot make the navigator of " + page.toStdString() + ": " +
                                 component.errorString().toStdString());
    }
}

PageHarness::~PageHarness() = default;

QQuickItem* PageHarness::open() {
    QVariant page;
    // The QML open returns the item that push created, which comes back here as a QVariant.
    QMetaObject::invokeMethod(navigator_.get(), "open", Q_RETURN_ARG(QVariant, page));
    return qvariant_cast<QQuickItem*>(page);
}

void PageHarness::leave() {
    QMetaObject::invokeMethod(navigator_.get(), "leave");
}

QQuickItem* PageHarness::top() const {
    // Before open, currentItem is the empty initialItem, so item lookups find nothing there.
    return qvariant_cast<QQuickItem*>(navigator_->property("currentItem"));
}

QQuickItem* PageHarness::item(const QString& name) const {
    QQuickItem* found = findItem(top(), name);
    if (found == nullptr) {
        throw std::runtime_error("The top page has no item named " + name.toStdString());
    }
    return found;
}

bool PageHarness::has(const QString& name) const {
    return findItem(top(), name) != nullptr;
}

void PageHarness::click(const QString& name) const {
    // Emits the clicked signal directly, with no mouse events involved.
    QMetaObject::invokeMethod(item(name), "clicked");
}

QStringList PageHarness::messages() const {
    const auto* messenger = navigator_->property("messenger").value<QObject*>();
    return messenger->property("shown").toStringList();
}

}  // namespace tavrel::testing
