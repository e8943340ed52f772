#include "support/failing_calls.h"

#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

namespace arvex::testing {

struct FailingCalls::Arm {
    FailingCall call;
    std::string path;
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
    std::mutex mutex;
    std::vector<std::shared_ptr<Arm>> arms;
    std::vector<std::shared_ptr<Watch>> renameWatches;
};

Armed& armed() {
    static Armed state;
    return state;
}

// Whether this call is a chosen one; it then counts as made.
bool takeFailure(FailingCall call, const char* path) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    for (const std::shared_ptr<Arm>& arm : state.arms) {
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

FailingCalls::FailingCalls(FailingCall call, const QString& path, int callsLetThrough)
    : arm_(std::make_shared<Arm>(
          Arm{call, QFile::encodeName(path).toStdString(), callsLetThrough})) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.arms.push_back(arm_);
}

FailingCalls::~FailingCalls() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    std::erase(state.arms, arm_);
}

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

RenameWatch::~RenameWatch() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    std::erase(state.renameWatches, watch_);
}

}  // namespace arvex::testing
