#include "raw_write_side.h"

#include "record_bytes.h"
#include "stopwatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace tavrel::bench {

double timeRawWrites(const std::string& path, const arvex::TypeRegistry& registry,
                     const std::vector<AdviceLogRecord>& records) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (descriptor < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    const Stopwatch stopwatch;
    for (const AdviceLogRecord& record : records) {
        const std::string bytes = keyBytes(record.key) + valueBytes(registry, record.value);
        if (::write(descriptor, bytes.data(), bytes.size()) !=
            static_cast<ssize_t>(bytes.size())) {
            ::close(descriptor);
            throw std::runtime_error("cannot write " + path);
        }
    }
    const double seconds = stopwatch.seconds();
    ::close(descriptor);
    return seconds;
}

}  // namespace tavrel::bench
