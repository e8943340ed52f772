/*
 * Waits on a QProcess with a bound. A process that already ended counts as ended, and one that
 * outlives the bound is killed.
 */
#include "process_end.h"

namespace desktop::testing {

bool waitForEnd(QProcess& process, int boundMs) {
    if (process.state() == QProcess::NotRunning) {
        // NotRunning covers both a process that has ended and one that never started; only a
        // failed start counts as not ended.
        return process.error() != QProcess::FailedToStart;
    }
    return process.waitForFinished(boundMs);
}

bool waitForEndOrKill(QProcess& process, int boundMs) {
    if (waitForEnd(process, boundMs)) {
        return true;
    }
    process.kill();
    // This wait has no bound, so the killed process's state and exit status are final when the
    // function returns.
    process.waitForFinished();
    return false;
}

}  // namespace desktop::testing
