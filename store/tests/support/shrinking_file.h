#pragma once

// Cuts a file short while the engine reads it, as another program may do to a box file whose
// lock it ignores. The test binary's own pread stands in front of the C library's and passes
// every call on to it; once a read from the chosen file has returned, the file is cut.

#include <QString>

#include <cstdint>

namespace arvex::testing {

// While it lives, the file at `path` is cut to `length` bytes just after the first pread from
// it has returned. Only one may live at a time.
class ShrinkingFile {
  public:
    ShrinkingFile(const QString& path, std::int64_t length);
    ~ShrinkingFile();
    ShrinkingFile(const ShrinkingFile&) = delete;
    ShrinkingFile& operator=(const ShrinkingFile&) = delete;

    // Whether the file has been cut.
    bool shrunk() const;
};

}  // namespace arvex::testing
