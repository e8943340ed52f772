#include "support/shrinking_file.h"

#include <QFile>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct Shrink {
    std::string path;
    dev_t device;
    ino_t inode;
    off_t length;
    bool tried = false;
    bool done = false;
};

// Set by the test's thread, read by whichever thread reads the file.
struct Armed {
    std::mutex mutex;
    std::optional<Shrink> shrink;
};

Armed& armed() {
    static Armed state;
    return state;
}

// Cuts the chosen file once, when `descriptor` is open on it.
void shrinkIfChosen(int descriptor) {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    if (!state.shrink || state.shrink->tried) {
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_dev != state.shrink->device ||
        status.st_ino != state.shrink->inode) {
        return;
    }
    // Once only, so that the cut lands after the first read whether or not it succeeds.
    state.shrink->tried = true;
    state.shrink->done = ::truncate(state.shrink->path.c_str(), state.shrink->length) == 0;
}

}  // namespace

extern "C" {

ssize_t pread(int descriptor, void* into, size_t count, off_t offset) {
    using Pread = ssize_t (*)(int, void*, size_t, off_t);
    static const auto real = reinterpret_cast<Pread>(::dlsym(RTLD_NEXT, "pread"));
    const ssize_t result = real(descriptor, into, count, offset);
    const int error = errno;
    shrinkIfChosen(descriptor);
    errno = error;
    return result;
}

}  // extern "C"

namespace arvex::testing {

ShrinkingFile::ShrinkingFile(const QString& path, std::int64_t length) {
    const std::string file = QFile::encodeName(path).toStdString();
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        throw std::runtime_error("test cannot find " + file);
    }
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.shrink = Shrink{file, status.st_dev, status.st_ino, static_cast<off_t>(length)};
}

ShrinkingFile::~ShrinkingFile() {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    state.shrink.reset();
}

bool ShrinkingFile::shrunk() const {
    Armed& state = armed();
    const std::lock_guard lock(state.mutex);
    return state.shrink && state.shrink->done;
}

}  // namespace arvex::testing
