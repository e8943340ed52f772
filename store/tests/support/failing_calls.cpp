/*
 * Stands in front of the C library's rename, fsync, open, close and remove inside the test binary,
 * so that a chosen call can fail with EIO. Each FailingCalls object adds an Arm to one
 * process-wide list under a mutex; every wrapped call asks takeFailure whether an unfired arm
 * matches its kind and path. A matching arm lets callsLetThrough calls pass, then fails the next
 * one and never fires again. A RenameWatch adds a callback that runs before each rename onto its
 * path. Every call that is not failed goes on to the next definition, found through
 * dlsym(RTLD_NEXT).
 */
#include "support/failing_calls.h"

#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arvex::testing {

struct FailingCalls::Arm {
    FailingCall call;
    std::string path;
    // Matching calls that pass before one fails; 2 lets the first two through and fails the third.
    int callsLetThrough;
    bool failed = false;
};

struct RenameWatch::Watch {
    std::string path;
    std::function<void()> observe;
};

}  // namespace arvex::testing

namespace {

using arvex::testing::FailingCall;
using Arm = arvex::testing::FailingCalls::Arm;

using Watch = arvex::testing::RenameWatch::Watch;

// Set by the test's thread, read by the pool threads that run the engine's file calls.
struct Armed {
    // Guards both vectors and each arm's `callsLetThrough` and `failed`, since pool threads change
    // them while the test's thread reads them.
    std::mutex mutex;
    // Held by shared_ptr so that each owner's destructor can find and erase its own entry by
    // pointer.
    std::vector<std::shared_ptr<Arm>> arms;
    std::vector<std::shared_ptr<Watch>> renameWatches;
};

// Never destroyed: files are closed until the process ends.
Armed& armed() {
    // A function-local static object would be destroyed at exit, while close may still lock its
    // mutex afterwards.
    static Armed& state = *new Armed;
    return state;
}

// Whether a call of this kind is chosen and not yet made, before its path is worked out.
bool armedFor(FailingCall call) {
    // A cheap check that lets close skip reading the descriptor's link unless an arm of that kind
    // is waiting.
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    return std::ranges::any_of(state.arms, [call](const std::shared_ptr<Arm>& arm) {
        return arm->call == call && !arm->failed;
    });
}

// The path that a descriptor's file had before it was replaced or deleted, or nothing.
std::optional<std::string> replacedPathOf(int descriptor) {
    // On Linux this link names the descriptor's file, with " (deleted)" appended once the file has
    // been unlinked or renamed over.
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    constexpr std::string_view deleted = " (deleted)";
    // readlink writes no terminator, and a result that fills the whole buffer may be cut short, so
    // it is treated as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    const std::string_view shown(target.data(), static_cast<std::size_t>(length));
    if (!shown.ends_with(deleted)) {
        return std::nullopt;
    }
    return std::string(shown.substr(0, shown.size() - deleted.size()));
}

// Whether this call is a chosen one; it then counts as made.
bool takeFailure(FailingCall call, const char* path) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    for (const std::shared_ptr<Arm>& arm : state.arms) {
        // A null `path` matches an arm of any path; directory flushes pass null because only a
        // descriptor is known. The first matching unfired arm decides.
        if (arm->failed || arm->call != call || (path != nullptr && arm->path != path)) {
            continue;
        }
        if (arm->callsLetThrough > 0) {
            --arm->callsLetThrough;
            return false;
        }
        arm->failed = true;
        return true;
    }
    return false;
}

// Runs the watches of a rename onto `to`, outside the lock: they may make calls of their own.
void watchRename(const char* to) {
    // The watches are copied under the lock and run after it is released, because std::mutex is
    // not recursive and an observer's own calls lock it again.
    std::vector<std::shared_ptr<Watch>> watches;
    {
        Armed& state = armed();
        const std::lock_guard lock(state.mutex);
        for (const std::shared_ptr<Watch>& watch : state.renameWatches) {
            if (watch->path == to) {
                watches.push_back(watch);
            }
        }
    }
    for (const std::shared_ptr<Watch>& watch : watches) {
        watch->observe();
    }
}

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using Open = int (*)(const char*, int, ...);

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    // The watch runs before the failure check and before the real rename, so an observer sees the
    // files as they are just before the rename, whether or not it then fails.
    watchRename(to);
    if (takeFailure(FailingCall::rename, to)) {
        errno = EIO;
        return -1;
    }
    using Rename = int (*)(const char*, const char*);
    static const Rename real = next<Rename>("rename");
    return real(from, to);
}

int fsync(int descriptor) {
    struct stat status {};
    // Only directory descriptors can be failed; an fsync of a file always reaches the real call.
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) &&
        takeFailure(FailingCall::directoryFlush, nullptr)) {
        errno = EIO;
        return -1;
    }
    using Fsync = int (*)(int);
    static const Fsync real = next<Fsync>("fsync");
    return real(descriptor);
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // The mode is read only when a third argument was passed. The whole O_TMPFILE mask is compared
    // because O_TMPFILE includes the O_DIRECTORY bit.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (takeFailure(FailingCall::open, path)) {
        errno = EIO;
        return -1;
    }
    static const Open real = next<Open>("open");
    return real(path, flags, mode);
}

int close(int descriptor) {
    using Close = int (*)(int);
    static const Close real = next<Close>("close");
    // Only closing a descriptor whose file was replaced or deleted can fail, matched against the
    // path that file had before.
    if (armedFor(FailingCall::closeReplaced)) {
        const std::optional<std::string> path = replacedPathOf(descriptor);
        if (path && takeFailure(FailingCall::closeReplaced, path->c_str())) {
            // As Linux does, the descriptor goes although the close fails.
            real(descriptor);
            errno = EIO;
            return -1;
        }
    }
    return real(descriptor);
}

// The C++ library deletes files through remove.
int remove(const char* path) {
    if (takeFailure(FailingCall::remove, path)) {
        errno = EIO;
        return -1;
    }
    using Remove = int (*)(const char*);
    static const Remove real = next<Remove>("remove");
    return real(path);
}

}  // extern "C"

namespace arvex::testing {

// The path is encoded as the file system expects, so it compares equal to the bytes the engine
// passes to the C calls; the arm is live from construction onwards.
FailingCalls::FailingCalls(FailingCall call, const QString& path, int callsLetThrough)
    : arm_(std::make_shared<Arm>(
          Arm{call, QFile::encodeName(path).toStdString(), callsLetThrough})) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.arms.push_back(arm_);
}

// Once erased, the arm's later calls reach the real functions, whether or not it fired.
FailingCalls::~FailingCalls() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    std::erase(state.arms, arm_);
}

// Read under the lock, because a pool thread sets `failed` when the call fails.
bool FailingCalls::failed() const {
    const std::lock_guard lock(armed().mutex);
    return arm_->failed;
}

RenameWatch::RenameWatch(const QString& path, std::function<void()> observe)
    : watch_(std::make_shared<Watch>(
          Watch{QFile::encodeName(path).toStdString(), std::move(observe)})) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.renameWatches.push_back(watch_);
}

// After this, renames onto the path run no observer.
RenameWatch::~RenameWatch() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    std::erase(state.renameWatches, watch_);
}

}  // namespace arvex::testing
