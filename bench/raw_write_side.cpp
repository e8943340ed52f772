/*
 * Measures the cheapest possible put: appending each record's bytes to a plain file. Both public
 * functions pass through one template. It creates the file, starts the clock, makes one write call
 * per record and stops the clock before closing. timeRawWrites encodes each key and value inside
 * the timed loop. timeRawWritesOfBytes joins them before the clock starts, so only the system
 * calls are timed.
 */
#include "raw_write_side.h"

#include "stopwatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace tavrel::bench {

namespace {

// Seconds for one `write` per record of its key and value bytes, which `bytesOf` gives inside
// the timed loop.
template <class Record, class BytesOf>
double timeWrites(const std::string& path, const std::vector<Record>& records, BytesOf bytesOf) {
    // O_TRUNC makes every run start from an empty file, and O_APPEND places each write at the
    // current end.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (descriptor < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    // The clock starts after open succeeds, so creating the file is not part of the time.
    const Stopwatch stopwatch;
    for (const Record& record : records) {
        const std::string& bytes = bytesOf(record);
        // A write that stores fewer bytes than asked is treated as a failure; there is no retry.
        if (::write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ::close(descriptor);
            throw std::runtime_error("cannot write " + path);
        }
    }
    // The time is read before close, so closing the file is not counted.
    const double seconds = stopwatch.seconds();
    ::close(descriptor);
    return seconds;
}

}  // namespace

double timeRawWrites(const std::string& path, const arvex::TypeRegistry& registry,
                     const std::vector<AdviceLogRecord>& records) {
    // The lambda returns a new string by value, which the const reference in timeWrites keeps
    // alive for that loop pass.
    return timeWrites(path, records, [&](const AdviceLogRecord& record) {
        return keyBytes(record.key) + valueBytes(registry, record.value);
    });
}

double timeRawWritesOfBytes(const std::string& path, const std::vector<RecordBytes>& records) {
    std::vector<std::string> joined;
    joined.reserve(records.size());
    for (const RecordBytes& record : records) {
        // Key and value are joined here, so each record still takes one write, as in the encoded
        // case.
        joined.push_back(record.key + record.value);
    }
    // Returning a reference means nothing is copied inside the timed loop.
    return timeWrites(path, joined,
                      [](const std::string& bytes) -> const std::string& { return bytes; });
}

}  // namespace tavrel::bench
