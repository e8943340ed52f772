#pragma once

// The physical references: plain file tools run on the same files.

#include <QString>
#include <QStringList>

namespace tavrel::bench {

// Seconds for running `program` with `arguments` to its end, its output thrown away. Throws
// when it does not exit with 0.
double timeCommand(const QString& program, const QStringList& arguments);

}  // namespace tavrel::bench
