#pragma once

#include <qcoro/qcorotask.h>

namespace tavrel {

// Lets a started task run on with nobody awaiting it, as a button's handler does; an error it
// ends with goes to the toolkit's handler of uncaught errors.
void runUnawaited(QCoro::Task<> task);

}  // namespace tavrel
