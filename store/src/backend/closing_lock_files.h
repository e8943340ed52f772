#pragma once

// The lock files of this process whose back ends are closing. An open of the same box waits
// for that close to end instead of being refused by the lock that is about to go, or taking a
// lock file that the close then deletes.

#include "io/completion.h"

#include <QString>

#include <memory>

namespace arvex::closinglocks {

// `closed` completes once the back end holding `lockFile` has ended its close.
void add(const QString& lockFile, std::shared_ptr<Completion> closed);
// Forgets `closed`, unless a later close of the same lock file has taken its place.
void remove(const QString& lockFile, const std::shared_ptr<Completion>& closed);
// The close of `lockFile` under way in this process, or nullptr.
std::shared_ptr<Completion> find(const QString& lockFile);

}  // namespace arvex::closinglocks
