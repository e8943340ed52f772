#pragma once

// The extensions of a box's files, each after the lower-cased box name.

#include <QString>

namespace arvex::boxfiles {

// The frames of the box.
inline const QString kBoxExtension = QStringLiteral(".arvex");
// Empty; locked while the box is open.
inline const QString kLockExtension = QStringLiteral(".lock");
// The compacted copy, until it replaces the box file.
inline const QString kCompactionOutputExtension = QStringLiteral(".arvexc");

}  // namespace arvex::boxfiles
