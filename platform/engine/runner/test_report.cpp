/*
 * Writes a line-based report of a Qt Quick window's progress to the file named by
 * TAVREL_RUNNER_REPORT, for a test harness to read. The report object is a child of the window. It
 * appends a "title" line on each title change. It appends one "shown" line, with the frames
 * swapped so far, the first time the window is visible at full opacity. After a frame, each change
 * in the set of named items gives an "items" line and a numbered PNG screenshot. End of file on
 * standard input quits the application.
 */
#include "test_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QStringList>

#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace tavrel::runner {
namespace {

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
            window, &QQuickWindow::frameSwapped, this, [this] { ++frames_; }, Qt::DirectConnection);
        connect(window, &QQuickWindow::frameSwapped, this, &TestReport::afterFrame,
                Qt::QueuedConnection);
        // A read that returns end of file or an error stops the watch and quits the event loop;
        // any byte that is read is ignored.
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [input] {
            char byte = 0;
            if (::read(STDIN_FILENO, &byte, 1) <= 0) {
                input->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }

  private:
    void checkShown() {
        // The engine maps a window unseen at opacity 0, so a visible window counts as shown only
        // at opacity 1.
        if (shown_ || !window_->isVisible() || window_->opacity() != 1.0) {
            return;
        }
        shown_ = true;
        write("shown frames=" + QByteArray::number(frames_.load()));
    }

    void afterFrame() {
        QStringList names;
        collectNames(window_->contentItem(), names);
        if (names == lastNames_) {
            return;
        }
        lastNames_ = names;
        ++itemLines_;
        write("items " + names.join(QLatin1Char(',')).toUtf8());
        // For a report path r.txt, the second change of names saves r.txt.2.png.
        const QString image = path_ + QLatin1Char('.') + QString::number(itemLines_) + ".png";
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
    int itemLines_ = 0;
    QStringList lastNames_;
};

}  // namespace

void startTestReport(QQuickWindow* window) {
    const QByteArray path = qgetenv("TAVREL_RUNNER_REPORT");
    if (!path.isEmpty()) {
        new TestReport(window, QString::fromLocal8Bit(path));
    }
}

}  // namespace tavrel::runner
