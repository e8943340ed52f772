/*
 * Times an external program from launch to exit and throws its standard output away. A failed
 * start, a crash or a nonzero exit code throws, with the program's standard error in the message.
 */
#include "reference_commands.h"

#include "stopwatch.h"

#include <QProcess>

#include <stdexcept>

namespace tavrel::bench {

double timeCommand(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    // The clock starts before the launch, so process start-up is part of the measured time.
    const Stopwatch stopwatch;
    process.start(program, arguments);
    // A timeout of -1 waits with no limit.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error((program + QStringLiteral(" failed: ") +
                                  QString::fromLocal8Bit(process.readAllStandardError()))
                                     .toStdString());
    }
    return stopwatch.seconds();
}

}  // namespace tavrel::bench
