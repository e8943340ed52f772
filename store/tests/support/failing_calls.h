#pragma once

// Makes chosen calls of this process into the C library fail, for tests of what the engine does
// when a file-system step fails half-way, or watches them. The test binary's own rename, fsync,
// open and remove stand in front of the C library's and pass every call that is not chosen on to
// it.

#include <QString>

#include <functional>
#include <memory>

namespace arvex::testing {

enum class FailingCall {
    rename,          // a rename onto the path
    directoryFlush,  // an fsync of any directory; the path is not looked at
    open,            // an open of the path
    remove,          // a removal of the path
    closeReplaced,   // a close of a descriptor on the file that the path named before a rename
                     // replaced it or a removal deleted it; the descriptor is released all the same
};

// While it lives, one call of the chosen kind fails with EIO: the first one after
// `callsLetThrough` such calls have gone through. Several may live at once, for different calls.
class FailingCalls {
  public:
    FailingCalls(FailingCall call, const QString& path, int callsLetThrough = 0);
    ~FailingCalls();
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    // Whether the chosen call has been made and failed.
    bool failed() const;

    struct Arm;

  private:
    std::shared_ptr<Arm> arm_;
};

// While it lives, every rename onto `path` first runs `observe`, on the thread that renames, with
// the file that is about to be replaced still in place.
class RenameWatch {
  public:
    RenameWatch(const QString& path, std::function<void()> observe);
    ~RenameWatch();
    RenameWatch(const RenameWatch&) = delete;
    RenameWatch& operator=(const RenameWatch&) = delete;

    struct Watch;

  private:
    std::shared_ptr<Watch> watch_;
};

}  // namespace arvex::testing
