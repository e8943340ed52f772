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
    sqliteOpenAndSelect,
    // Builds a large value and puts it into an empty box, or opens the box and reads it
    // (large_values.h).
    arvexPutLargeValue,
    arvexOpenLargeValue
};

struct ChildResult {
    double seconds = 0;
    // The child's resident memory after the load less that before it.
    std::int64_t residentGrowthBytes = 0;
    // Its peak resident memory during the load less that before it.
    std::int64_t peakGrowthBytes = 0;
};

// Runs one load in a new child process and returns what it measured. `valueKind` names the
// large value of arvexPutLargeValue, whose `count` is its number of elements.
ChildResult runInFreshProcess(ChildLoad load, const QString& path, std::size_t expectedCount,
                              const QString& valueKind = {});

// The child's side: `arguments` after "--child". Prints "<seconds> <resident growth> <peak
// growth>" and returns the exit code.
int runChild(const QStringList& arguments);

}  // namespace tavrel::bench
