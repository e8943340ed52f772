#pragma once

// Loads in a process of their own, as an app pays them at every start: the benchmark binary
// runs itself again with `--child <load> <path> <count>` for each run, so that no load finds
// a heap that an earlier run has already grown.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace tavrel::bench {

enum class ChildLoad {
    arvexOpen,
    levelDbOpenAndScan,
    levelDbOpenScanAndDecode,
    sqliteOpenAndSelect
};

struct ChildResult {
    double seconds = 0;
    // The child's resident memory after the load less that before it.
    std::int64_t residentGrowthBytes = 0;
};

// Runs one load in a new child process and returns what it measured.
ChildResult runInFreshProcess(ChildLoad load, const QString& path, std::size_t expectedCount);

// The child's side: `arguments` after "--child". Prints "<seconds> <resident growth>" and
// returns the exit code.
int runChild(const QStringList& arguments);

}  // namespace tavrel::bench
