#pragma once

// Makes chosen calls of this process into the C library fail, for tests of what the engine does
// when a file-system step fails half-way. The test binary's own rename, fsync and open stand in
// front of the C library's and pass every call that is not chosen on to it.

#include <QString>

namespace arvex::testing {

enum class FailingCall {
    rename,          // a rename onto the path
    directoryFlush,  // an fsync of any directory; the path is not looked at
    open,            // an open of the path
};

// While it lives, the next call of the chosen kind fails with EIO.
class FailingCalls {
  public:
    FailingCalls(FailingCall call, const QString& path);
    ~FailingCalls();
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    // Whether the chosen call has been made and failed.
    bool failed() const;
};

}  // namespace arvex::testing
