#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace tavrel::testing {

// What the toolkit's handler of uncaught errors prints first.
inline const QByteArray uncaughtErrorOutput = "Unhandled exception:";

// The app in the Linux runner of the bundle, in a real window under Xvfb (the test runs under
// xvfb-run), with its test report `<home>/<name>.report` (see the runner's test report hook)
// and, in its environment, the variables of `extra` besides those of the test.
class AppRunner {
  public:
    AppRunner(const QString& home, const QString& name,
              const QProcessEnvironment& extra = QProcessEnvironment());

    // Waits until `done` holds for the report, or the runner ends or reports an uncaught error;
    // the bound only guards against a runner that hangs.
    bool waitForReport(const std::function<bool(const QStringList&)>& done);
    bool waitForErrorOutput(const QByteArray& text);
    // Waits until a frame shows the home page alone, past the splash; whether one did.
    bool waitForHomePageAlone();
    // Waits until the runner ends by itself, its standard input still open, or sees that it has
    // ended already; false when it runs on (the bound only guards against a runner that hangs).
    bool waitForExit();
    // Ends the runner through its report hook: its standard input ends.
    void finish();
    // Sends one command of the report hook.
    void send(const QString& command);
    // The text of the item `name`, read through the report hook: once it equals `expected`, or
    // the last one read when it never does (the bound only guards against a runner that hangs).
    QString textOf(const QString& name, const QString& expected = QString());
    // Sends a command of the report hook that writes one line starting with `prefix`: the rest
    // of that line, or a null string when none comes.
    QString ask(const QString& command, const QString& prefix);
    // The objectName of the item with the keyboard's focus.
    QString focused() { return ask(QStringLiteral("focus"), QStringLiteral("focus ")); }
    // The value of a property (or dotted path of them) of the shown item `name`, as text.
    QString property(const QString& name, const QString& path);
    QString clipboard() { return ask(QStringLiteral("clipboard"), QStringLiteral("clipboard ")); }
    // The clipboard's text as UTF-8, byte for byte.
    QByteArray clipboardBytes();
    // Presses `key` until the item `name` has the focus, at most `presses` times; whether it
    // got it.
    bool moveFocusTo(const QString& name, const QString& key = QStringLiteral("Tab"),
                     int presses = 30);
    // Waits until a frame shows the item `name`; its "items" line's index, or -1.
    qsizetype waitForItem(const QString& name);
    // Waits until the names of the last frame's items satisfy `done`; whether they did.
    bool waitForLastItems(const std::function<bool(const QStringList&)>& done);
    // Waits until the last frame shows the page `page` on the navigator; whether it did.
    bool waitForPage(const QString& page);
    // Waits until the last frame shows the home page without the page `left`; whether it did.
    bool waitForHomeWithout(const QString& left);
    // Waits until the navigator has no page sliding in or out, as it takes no presses before;
    // whether that came.
    bool waitForPageInPlace();
    // Copies the frame of the report's "items" line at `itemsIndex` to `path`.
    bool keepScreenshot(qsizetype itemsIndex, const QString& path) const;
    // Saves the window's present frame as `path`, once the runner says it did.
    bool grab(const QString& path);
    // Resizes the window and waits until a frame shows it at that size; whether one did.
    bool resize(int width, int height);

    bool running() const { return process_.state() == QProcess::Running; }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    int exitCode() const { return process_.exitCode(); }
    std::string errors() const { return errors_.toStdString(); }
    const QString& reportPath() const { return report_; }
    QStringList report() const;
    // The report's "items" lines, in order.
    QStringList itemLines() const;

  private:
    void readErrors();

    QString report_;
    QProcess process_;
    QByteArray errors_;
};

// The names of an "items" line of the report.
QStringList namesOf(const QString& itemsLine);

// Whether an "items" line shows the home page with nothing else on the navigator.
bool showsHomePageAlone(const QString& itemsLine);

// The index of the first line of `lines` that shows the home page alone, or -1.
qsizetype homePageAloneAt(const QStringList& lines);

}  // namespace tavrel::testing
