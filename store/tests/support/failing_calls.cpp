#include "support/failing_calls.h"

#include <QFile>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Set by the test's thread, read by the pool threads that run the engine's file calls.
struct Armed {
    std::mutex mutex;
    bool active = false;
    bool failed = false;
    arvex::testing::FailingCall call{};
    std::string path;
};

Armed& armed() {
    static Armed state;
    return state;
}

// Whether this call is the chosen one; it then counts as made.
bool takeFailure(arvex::testing::FailingCall call, const char* path) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    if (!state.active || state.call != call || (path != nullptr && state.path != path)) {
        return false;
    }
    state.active = false;
    state.failed = true;
    return true;
}

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using Open = int (*)(const char*, int, ...);

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    if (takeFailure(arvex::testing::FailingCall::rename, to)) {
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
        takeFailure(arvex::testing::FailingCall::directoryFlush, nullptr)) {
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
    if (takeFailure(arvex::testing::FailingCall::open, path)) {
        errno = EIO;
        return -1;
    }
    static const Open real = next<Open>("open");
    return real(path, flags, mode);
}

}  // extern "C"

namespace arvex::testing {

FailingCalls::FailingCalls(FailingCall call, const QString& path) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.active = true;
    state.failed = false;
    state.call = call;
    state.path = QFile::encodeName(path).toStdString();
}

FailingCalls::~FailingCalls() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.active = false;
}

bool FailingCalls::failed() const {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    return state.failed;
}

}  // namespace arvex::testing
