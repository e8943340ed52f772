/*
 * Drives the app as a child process and reads back what it reports. The constructor starts the
 * process and puts a report file's path in its environment. Commands go in as lines on standard
 * input, and answers come back as lines that the app appends to that file, which report() rereads
 * in full on each look. waitForReport is the polling loop that most waits build on: it checks a
 * predicate against the whole report and drains standard error between rounds. ask notes the
 * report's length before sending, so only lines written after that count as the answer.
 */
#include "app_runner.h"

#include "process_end.h"
#include "runner_environment.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace tavrel::testing {

// With name "texts" the report is "<home>/texts.report"; the path is fixed first because the
// environment below passes it to the process.
AppRunner::AppRunner(const QString& home, const QString& name, const QProcessEnvironment& extra)
    : report_(QDir(home).filePath(name + ".report")) {
    QProcessEnvironment environment = desktop::testing::runnerEnvironment(home);
    // The variables of extra are inserted after the runner's own, so they override any of the same
    // name; the report variable goes in last, so neither can replace it.
    environment.insert(extra);
    environment.insert(QStringLiteral("TAVREL_RUNNER_REPORT"), report_);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(home);
    process_.start(QStringLiteral(APP_BUNDLE "/tavrel"));
}

void AppRunner::readErrors() {
    // Each round waits up to 100 ms for new output, so while nothing comes, the 1200 rounds of the
    // waits below last about two minutes at most.
    process_.waitForReadyRead(100);
    errors_ += process_.readAllStandardError();
}

bool AppRunner::waitForReport(const std::function<bool(const QStringList&)>& done) {
    for (int round = 0; round < 1200; ++round) {
        if (done(report())) {
            return true;
        }
        // Once the process has stopped, or has printed the uncaught-error marker, done gets one
        // last look, since the awaited line may have been written just before.
        if (process_.state() == QProcess::NotRunning || errors_.contains(uncaughtErrorOutput)) {
            return done(report());
        }
        readErrors();
    }
    return false;
}

bool AppRunner::waitForErrorOutput(const QByteArray& text) {
    // The loop stops when text shows up, when the process stops, or after 1200 rounds; the final
    // contains check gives the answer whichever way it stopped.
    for (int round = 0; round < 1200 && !errors_.contains(text); ++round) {
        if (process_.state() == QProcess::NotRunning) {
            break;
        }
        readErrors();
    }
    return errors_.contains(text);
}

bool AppRunner::waitForHomePageAlone() {
    return waitForReport([](const QStringList& lines) { return homePageAloneAt(lines) != -1; });
}

bool AppRunner::waitForExit() {
    const bool ended = desktop::testing::waitForEnd(process_, 60000);
    errors_ += process_.readAllStandardError();
    return ended;
}

void AppRunner::finish() {
    // Standard input is closed before the wait because its end is what ends the runner; standard
    // error is drained afterwards, so errors() also holds the last output.
    process_.closeWriteChannel();
    desktop::testing::waitForEndOrKill(process_, 60000);
    errors_ += process_.readAllStandardError();
}

void AppRunner::send(const QString& command) {
    process_.write(command.toUtf8() + '\n');
    // Waiting until the bytes are written keeps commands in the order they were sent before the
    // report is read for an answer.
    process_.waitForBytesWritten();
}

QString AppRunner::textOf(const QString& name, const QString& expected) {
    QString text;
    // Polls up to 100 times, 100 ms apart, while the runner runs; with a null expected, the first
    // answer is returned, so textOf("cogsField") asks only once.
    for (int round = 0; round < 100 && running(); ++round) {
        text = ask("text " + name, "text " + name + ' ');
        if (expected.isNull() || text == expected) {
            break;
        }
        QThread::msleep(100);
    }
    return text;
}

QString AppRunner::ask(const QString& command, const QString& prefix) {
    // The line count before sending marks where an answer may start, so an older line with the
    // same prefix, from an earlier ask, is never taken.
    const qsizetype before = report().size();
    send(command);
    QString answer;
    // If no matching line arrives, the wait ends by its bound, by the process stopping or by an
    // uncaught error, and answer stays a null QString.
    waitForReport([&](const QStringList& lines) {
        for (qsizetype index = before; index < lines.size(); ++index) {
            if (lines.at(index).startsWith(prefix)) {
                answer = lines.at(index).mid(prefix.size());
                return true;
            }
        }
        return false;
    });
    return answer;
}

QByteArray AppRunner::clipboardBytes() {
    // The answer is hex text, so "3130" becomes the bytes "10"; a null answer gives an empty
    // array.
    return QByteArray::fromHex(
        ask(QStringLiteral("clipboardBytes"), QStringLiteral("clipboardBytes ")).toLatin1());
}

QString AppRunner::property(const QString& name, const QString& path) {
    // The answer line repeats the command, so for name "navigator" and path "busy" the line
    // "property navigator busy false" yields "false".
    const QString command = "property " + name + ' ' + path;
    return ask(command, command + ' ');
}

bool AppRunner::moveFocusTo(const QString& name, const QString& key, int presses) {
    // Focus is checked after each press, so at most presses keys are sent; the loop also stops
    // once the runner ends.
    for (int press = 0; press < presses && running(); ++press) {
        send("key " + key);
        if (focused() == name) {
            return true;
        }
    }
    return false;
}

qsizetype AppRunner::waitForItem(const QString& name) {
    qsizetype found = -1;
    // The lines passed in are ignored because itemLines rereads the file. The search runs from the
    // last "items" line back, so it finds the newest frame that shows name.
    waitForReport([&](const QStringList&) {
        const QStringList items = itemLines();
        for (qsizetype index = items.size() - 1; index >= 0; --index) {
            if (namesOf(items.at(index)).contains(name)) {
                found = index;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool AppRunner::waitForLastItems(const std::function<bool(const QStringList&)>& done) {
    return waitForReport([&](const QStringList&) {
        const QStringList items = itemLines();
        // Having no "items" line yet counts as not done, so done only ever sees the names of a
        // real frame.
        return !items.isEmpty() && done(namesOf(items.last()));
    });
}

bool AppRunner::waitForPage(const QString& page) {
    return waitForLastItems([&](const QStringList& names) { return names.contains(page); });
}

bool AppRunner::waitForHomeWithout(const QString& left) {
    return waitForLastItems([&](const QStringList& names) {
        return names.contains(QStringLiteral("kurvoHomePage")) && !names.contains(left);
    });
}

bool AppRunner::waitForPageInPlace() {
    // Up to 200 asks, 50 ms apart. Only the exact text "false" ends the wait, so a null answer
    // from a silent runner keeps it going.
    for (int round = 0; round < 200 && running(); ++round) {
        if (property(QStringLiteral("navigator"), QStringLiteral("busy")) ==
            QStringLiteral("false")) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool AppRunner::keepScreenshot(qsizetype itemsIndex, const QString& path) const {
    // Frame files are numbered from 1: index 0 maps to "<report>.1.png". The target is removed
    // first because QFile::copy does not overwrite an existing file.
    const QString grab = report_ + '.' + QString::number(itemsIndex + 1) + ".png";
    QFile::remove(path);
    return QFile::copy(grab, path);
}

bool AppRunner::grab(const QString& path) {
    // Removing the old file first means an earlier grab at the same path cannot stand in for this
    // one.
    QFile::remove(path);
    send("grab " + path);
    const QString done = "grabbed " + path;
    return waitForReport([&](const QStringList& lines) { return lines.contains(done); });
}

bool AppRunner::resize(int width, int height) {
    const QString size = QString::number(width) + ' ' + QString::number(height);
    // indexOf searches from the count taken before sending, so a "resized 800 600" line from an
    // earlier identical resize does not end the wait at once.
    const qsizetype before = report().size();
    send("resize " + size);
    return waitForReport(
        [&](const QStringList& lines) { return lines.indexOf("resized " + size, before) != -1; });
}

QStringList AppRunner::report() const {
    QFile file(report_);
    // A report that is missing or cannot be opened reads as no lines, the same as before the app
    // has written any.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList AppRunner::itemLines() const {
    QStringList items;
    for (const QString& line : report()) {
        if (line.startsWith(QStringLiteral("items "))) {
            items.append(line);
        }
    }
    return items;
}

QStringList namesOf(const QString& itemsLine) {
    // mid(6) drops the six characters of "items ", so "items a,b" gives ["a", "b"]; the prefix
    // itself is not checked here.
    return itemsLine.mid(6).split(QLatin1Char(','));
}

bool showsHomePageAlone(const QString& itemsLine) {
    const QStringList names = namesOf(itemsLine);
    // The prefix is checked here because namesOf does not check it.
    return itemsLine.startsWith(QStringLiteral("items ")) &&
           names.contains(QStringLiteral("kurvoHomePage")) &&
           !names.contains(QStringLiteral("splashScreen"));
}

qsizetype homePageAloneAt(const QStringList& lines) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (showsHomePageAlone(lines.at(index))) {
            return index;
        }
    }
    return -1;
}

}  // namespace tavrel::testing
