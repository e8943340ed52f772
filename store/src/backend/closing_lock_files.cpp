/*
 * Keeps a process-wide map from lock-file path to the completion of the close under way. add
 * replaces any earlier entry for the same path, remove erases an entry only while it still holds
 * the given completion, and find returns the entry or null.
 */
#include "backend/closing_lock_files.h"

#include <unordered_map>
#include <utility>

namespace arvex::closinglocks {

namespace {

// Every call comes from the event loop's thread.
std::unordered_map<QString, std::shared_ptr<Completion>>& closing() {
    static std::unordered_map<QString, std::shared_ptr<Completion>> lockFiles;
    return lockFiles;
}

}  // namespace

void add(const QString& lockFile, std::shared_ptr<Completion> closed) {
    closing().insert_or_assign(lockFile, std::move(closed));
}

void remove(const QString& lockFile, const std::shared_ptr<Completion>& closed) {
    const auto found = closing().find(lockFile);
    // Comparing the completion keeps an earlier close from erasing the entry of a later close of
    // the same lock file.
    if (found != closing().end() && found->second == closed) {
        closing().erase(found);
    }
}

std::shared_ptr<Completion> find(const QString& lockFile) {
    const auto found = closing().find(lockFile);
    return found == closing().end() ? nullptr : found->second;
}

}  // namespace arvex::closinglocks
