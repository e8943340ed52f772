#pragma once

#include <QProcess>

namespace desktop::testing {

// Waits until `process` has ended, at most `boundMs` milliseconds (a guard against a process
// that hangs, not a time limit under test); whether it has ended. A process that has already
// ended counts as ended, also when an earlier wait on it (for output, say) saw it end:
// QProcess::waitForFinished says false for such a process. A process that never started has
// not ended.
bool waitForEnd(QProcess& process, int boundMs);

// Waits as waitForEnd, and kills the process when it runs on past the bound; whether it ended
// by itself.
bool waitForEndOrKill(QProcess& process, int boundMs);

}  // namespace desktop::testing
