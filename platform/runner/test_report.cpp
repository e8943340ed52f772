#include "test_report.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace tavrel::runner {
namespace {

// How long no frame comes before the window counts as settled.
constexpr std::int64_t settleNanoseconds = 100000000;

class TestReport : public QObject {
  public:
    TestReport(QQuickWindow* window, QString path) : QObject(window), window_(window), path_(path) {
        connect(window, &QWindow::windowTitleChanged, this,
                [this](const QString& title) { write("title " + title.toUtf8()); });
        connect(window, &QWindow::visibleChanged, this, &TestReport::checkShown);
        connect(window, &QWindow::opacityChanged, this, &TestReport::checkShown);
        // With Qt's threaded render loop the signal comes from the render thread: the count
        // is kept there, the items are read on this one.
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                ++frames_;
                const std::int64_t swappedAt = now();
                lastSwapAt_ = swappedAt;
                if (inputWaits_.exchange(false)) {
                    drawnAt_ = swappedAt;
                }
            },
            Qt::DirectConnection);
        // Before the items line, whose screenshot takes a while.
        connect(window, &QQuickWindow::frameSwapped, this, &TestReport::reportDrawn,
                Qt::QueuedConnection);
        connect(window, &QQuickWindow::frameSwapped, this, &TestReport::afterFrame,
                Qt::QueuedConnection);
        // Emitted on this thread once the items of a frame have been laid out.
        connect(window, &QQuickWindow::afterAnimating, this,
                [this] { laidOutAtSize_ = resizedTo_.isValid() && window_->size() == resizedTo_; });
        settle_.setSingleShot(true);
        settle_.setInterval(static_cast<int>(settleNanoseconds / 1000000));
        connect(&settle_, &QTimer::timeout, this, &TestReport::reportSettled);
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this, input] {
            char byte = 0;
            if (::read(STDIN_FILENO, &byte, 1) <= 0) {
                input->setEnabled(false);
                QCoreApplication::quit();
            } else if (byte != '\n') {
                command_ += byte;
            } else {
                run(QString::fromUtf8(command_));
                command_.clear();
            }
        });
    }

  private:
    void checkShown() {
        if (shown_ || !window_->isVisible() || window_->opacity() != 1.0) {
            return;
        }
        shown_ = true;
        write("shown frames=" + QByteArray::number(frames_.load()));
    }

    static std::int64_t now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // From now on, the next swapped frame answers `command`.
    void awaitFrameAfter(const QString& command) {
        input_ = command;
        inputAt_ = now();
        drawnAt_ = 0;
        inputWaits_ = true;
        settling_ = command;
        restartSettling();
    }

    void restartSettling() {
        settleDueAt_ = now() + settleNanoseconds;
        settle_.start();
    }

    void reportDrawn() {
        if (!settling_.isEmpty()) {
            restartSettling();
        }
        const std::int64_t drawnAt = drawnAt_.exchange(0);
        if (drawnAt == 0 || input_.isEmpty()) {
            return;
        }
        const double milliseconds = static_cast<double>(drawnAt - inputAt_) / 1e6;
        write("drawn " + QByteArray::number(milliseconds, 'f', 1) + ' ' + input_.toUtf8());
        input_.clear();
    }

    // No frame for a while: the last one, if one came after the input, shows what it did. A
    // timer that comes late found the thread busy, maybe with work for a frame yet to come.
    void reportSettled() {
        const std::int64_t lastSwapAt = lastSwapAt_;
        const std::int64_t at = now();
        if (lastSwapAt <= inputAt_ || at - settleDueAt_ > settleNanoseconds / 5 ||
            at - lastSwapAt < settleNanoseconds) {
            restartSettling();
            return;
        }
        const double milliseconds = static_cast<double>(lastSwapAt - inputAt_) / 1e6;
        write("settled " + QByteArray::number(milliseconds, 'f', 1) + ' ' + settling_.toUtf8());
        settling_.clear();
    }

    // One command line of the test: "<verb> <objectName>[ <text>]".
    void run(const QString& command) {
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        for (const char* input : {"click", "clicks", "hover", "type", "enter", "key", "keys"}) {
            if (verb == QLatin1String(input)) {
                awaitFrameAfter(command);
            }
        }
        const QString name = command.section(QLatin1Char(' '), 1, 1);
        const QString argument = command.section(QLatin1Char(' '), 2);
        if (verb == QLatin1String("grab")) {
            const QString image = command.section(QLatin1Char(' '), 1);
            grab(image);
            write("grabbed " + image.toUtf8());
            return;
        }
        if (verb == QLatin1String("resize")) {
            resize(QSize(name.toInt(), argument.toInt()));
            return;
        }
        if (verb == QLatin1String("key")) {
            pressKeys(name);
            return;
        }
        if (verb == QLatin1String("keys")) {
            key(Qt::Key_unknown, command.section(QLatin1Char(' '), 1));
            return;
        }
        if (verb == QLatin1String("focus")) {
            const QQuickItem* focused = window_->activeFocusItem();
            write("focus " + (focused != nullptr ? focused->objectName().toUtf8() : QByteArray()));
            return;
        }
        if (verb == QLatin1String("clipboard")) {
            write("clipboard " + oneLine(QGuiApplication::clipboard()->text()).toUtf8());
            return;
        }
        if (verb == QLatin1String("clipboardBytes")) {
            write("clipboardBytes " + QGuiApplication::clipboard()->text().toUtf8().toHex());
            return;
        }
        if (verb == QLatin1String("tooltip")) {
            write("tooltip " + oneLine(shownToolTip()).toUtf8());
            return;
        }
        // A person taps and looks at only what is shown; a page below the top one may have an
        // item of the same name.
        const bool shownOnly = verb == QLatin1String("click") || verb == QLatin1String("clicks") ||
                               verb == QLatin1String("hover") || verb == QLatin1String("property");
        QQuickItem* item = findItem(window_->contentItem(), name, shownOnly);
        if (item == nullptr) {
            throw std::runtime_error("No item is named " + name.toStdString());
        }
        if (verb == QLatin1String("text")) {
            write("text " + name.toUtf8() + ' ' + plainText(item).toUtf8());
        } else if (verb == QLatin1String("geometry")) {
            // The item's place in the window: x, y, width and height.
            const QRectF box = item->mapRectToScene(item->boundingRect());
            write("geometry " + name.toUtf8() + ' ' + QByteArray::number(box.x()) + ' ' +
                  QByteArray::number(box.y()) + ' ' + QByteArray::number(box.width()) + ' ' +
                  QByteArray::number(box.height()));
        } else if (verb == QLatin1String("property")) {
            write("property " + name.toUtf8() + ' ' + argument.toUtf8() + ' ' +
                  oneLine(propertyAt(item, argument).toString()).toUtf8());
        } else if (verb == QLatin1String("click")) {
            const Qt::MouseButton button =
                argument == QLatin1String("right") ? Qt::RightButton : Qt::LeftButton;
            const QPointF centre = shownCentre(item);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, centre, window_->mapToGlobal(centre), button,
                                  type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(window_, &event);
            }
        } else if (verb == QLatin1String("hover")) {
            const QPointF centre = shownCentre(item);
            QMouseEvent event(QEvent::MouseMove, centre, window_->mapToGlobal(centre), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window_, &event);
        } else if (verb == QLatin1String("clicks")) {
            clicks(item, argument);
        } else if (verb == QLatin1String("type")) {
            item->forceActiveFocus();
            QMetaObject::invokeMethod(item, "selectAll");
            key(Qt::Key_unknown, argument);
        } else if (verb == QLatin1String("enter")) {
            item->forceActiveFocus();
            key(Qt::Key_Return, QStringLiteral("\r"));
        } else {
            throw std::runtime_error("Unknown test command " + command.toStdString());
        }
    }

    // "<count> <x> <y>": presses and releases the left mouse button `count` times at (x, y) of
    // the item, the second press followed by a double-click, as the window system reports a
    // person's double- and triple-clicks.
    void clicks(QQuickItem* item, const QString& argument) {
        const QStringList numbers = argument.split(QLatin1Char(' '));
        if (numbers.size() != 3) {
            throw std::runtime_error("Not a count and a place: " + argument.toStdString());
        }
        const QPointF at =
            item->mapToScene(QPointF(numbers.at(1).toDouble(), numbers.at(2).toDouble()));
        const auto send = [this, at](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent event(type, at, window_->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(window_, &event);
        };
        for (int click = 1; click <= numbers.at(0).toInt(); ++click) {
            send(QEvent::MouseButtonPress, Qt::LeftButton);
            if (click == 2) {
                send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            }
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }

    // The text as a person reads it: a text editor's plain text rather than its rich-text
    // source, on one line.
    static QString plainText(QQuickItem* item) {
        QString text = item->property("text").toString();
        if (item->metaObject()->indexOfMethod("getText(int,int)") != -1) {
            QMetaObject::invokeMethod(item, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                      Q_ARG(int, item->property("length").toInt()));
        }
        return oneLine(text);
    }

    static QString oneLine(QString text) {
        return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    // The value at a dotted path of properties from `object`; a missing one is an error.
    static QVariant propertyAt(QObject* object, const QString& path) {
        const QStringList names = path.split(QLatin1Char('.'));
        QVariant value;
        for (const QString& name : names) {
            if (object == nullptr || object->metaObject()->indexOfProperty(name.toUtf8()) == -1) {
                throw std::runtime_error("No property " + path.toStdString());
            }
            value = object->property(name.toUtf8());
            object = value.value<QObject*>();
        }
        return value;
    }

    // A key as a person presses it, with the text that the keyboard gives with it.
    void pressKeys(const QString& keys) {
        const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
            throw std::runtime_error("Not a key: " + keys.toStdString());
        }
        const QKeyCombination combination = sequence[0];
        QString text;
        if (combination.key() == Qt::Key_Space) {
            text = QStringLiteral(" ");
        } else if (combination.key() == Qt::Key_Return || combination.key() == Qt::Key_Enter) {
            text = QStringLiteral("\r");
        }
        key(combination.key(), text, combination.keyboardModifiers());
    }

    // The centre of the item in the window, once it is scrolled into view.
    static QPointF shownCentre(QQuickItem* item) {
        scrollIntoView(item);
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }

    // The text of the tool tip that the window shows, or an empty text. Open popups stand in
    // the window's overlay, which the toolkit keeps among the children of its content item.
    QString shownToolTip() const {
        for (const QQuickItem* layer : window_->contentItem()->childItems()) {
            if (!layer->inherits("QQuickOverlay")) {
                continue;
            }
            for (const QQuickItem* popupItem : layer->childItems()) {
                for (QObject* owner = popupItem->parent(); owner != nullptr;
                     owner = owner->parent()) {
                    if (popupItem->isVisible() && owner->inherits("QQuickToolTip")) {
                        return owner->property("text").toString();
                    }
                }
            }
        }
        return QString();
    }

    // Scrolls every flickable around the item until the item is in its view, as a person does
    // before pressing something below the fold.
    static void scrollIntoView(QQuickItem* item) {
        for (QQuickItem* view = item->parentItem(); view != nullptr; view = view->parentItem()) {
            if (!view->inherits("QQuickFlickable")) {
                continue;
            }
            const auto* content = view->property("contentItem").value<QQuickItem*>();
            const QRectF box = item->mapRectToItem(content, item->boundingRect());
            const auto offsetShowing = [](qreal offset, qreal length, qreal from, qreal to) {
                const qreal end = to > offset + length ? to - length : offset;
                return from < end ? from : end;
            };
            view->setProperty("contentX", offsetShowing(view->property("contentX").toReal(),
                                                        view->width(), box.left(), box.right()));
            view->setProperty("contentY", offsetShowing(view->property("contentY").toReal(),
                                                        view->height(), box.top(), box.bottom()));
        }
    }

    void key(int code, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, code, modifiers, text);
            QCoreApplication::sendEvent(window_, &event);
        }
    }

    static QQuickItem* findItem(QQuickItem* item, const QString& name, bool shownOnly) {
        if (shownOnly && !item->isVisible()) {
            return nullptr;
        }
        if (item->objectName() == name) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findItem(child, name, shownOnly)) {
                return found;
            }
        }
        return nullptr;
    }

    // The window system applies the size later; the items are laid out anew at the next frame.
    void resize(QSize size) {
        if (size.isEmpty()) {
            throw std::runtime_error("Not a window size");
        }
        resizedTo_ = size;
        window_->resize(size);
        window_->update();
    }

    void afterFrame() {
        if (laidOutAtSize_) {
            write("resized " + QByteArray::number(resizedTo_.width()) + ' ' +
                  QByteArray::number(resizedTo_.height()));
            resizedTo_ = QSize();
            laidOutAtSize_ = false;
        }
        QStringList names;
        collectNames(window_->contentItem(), names);
        if (names == lastNames_) {
            return;
        }
        lastNames_ = names;
        ++itemLines_;
        write("items " + names.join(QLatin1Char(',')).toUtf8());
        grab(path_ + QLatin1Char('.') + QString::number(itemLines_) + ".png");
    }

    void grab(const QString& image) const {
        if (!window_->grabWindow().save(image)) {
            throw std::runtime_error("Cannot save " + image.toStdString());
        }
    }

    static void collectNames(const QQuickItem* item, QStringList& names) {
        if (!item->objectName().isEmpty()) {
            names.append(item->objectName());
        }
        for (const QQuickItem* child : item->childItems()) {
            collectNames(child, names);
        }
    }

    void write(const QByteArray& line) const {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line + '\n') < 0) {
            throw std::runtime_error("Cannot write the runner report: " +
                                     file.errorString().toStdString());
        }
    }

    QQuickWindow* window_;
    QString path_;
    bool shown_ = false;
    std::atomic<int> frames_ = 0;
    // The last input command, until a frame answers it.
    QString input_;
    std::int64_t inputAt_ = 0;
    std::atomic<bool> inputWaits_ = false;
    // When the first frame after it was swapped; 0 before.
    std::atomic<std::int64_t> drawnAt_ = 0;
    std::atomic<std::int64_t> lastSwapAt_ = 0;
    // The last input command until no frame has come for a while.
    QString settling_;
    QTimer settle_;
    std::int64_t settleDueAt_ = 0;
    int itemLines_ = 0;
    QStringList lastNames_;
    QByteArray command_;
    // The size of the last resize until a frame of that size is drawn.
    QSize resizedTo_;
    bool laidOutAtSize_ = false;
};

}  // namespace

void startTestReport(QQuickWindow* window) {
    const QByteArray path = qgetenv("TAVREL_RUNNER_REPORT");
    if (!path.isEmpty()) {
        new TestReport(window, QString::fromLocal8Bit(path));
    }
}

}  // namespace tavrel::runner
