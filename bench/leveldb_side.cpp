/*
 * Drives LevelDB through the same workloads as the engine: timed puts, bulk filling, and timed
 * open-and-scan with or without decoding each record. Every call opens the database at its path
 * itself, and the database closes when its unique_ptr goes out of scope. One template does the
 * open and iteration for both scans; the clock stops before the count check and the whileOpen
 * callback. Another template times one Put per record. Any failing LevelDB status becomes a
 * runtime_error.
 */
#include "leveldb_side.h"

#include "block_decoder.h"
#include "record_bytes.h"
#include "stopwatch.h"

#include <leveldb/db.h>
#include <leveldb/write_batch.h>

#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrel::bench {

namespace {

void check(const leveldb::Status& status) {
    if (!status.ok()) {
        throw std::runtime_error("LevelDB: " + status.ToString());
    }
}

std::unique_ptr<leveldb::DB> openDb(const std::string& path) {
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* db = nullptr;
    // Open hands back a raw pointer through `db`, which the unique_ptr owns from here on.
    check(leveldb::DB::Open(options, path, &db));
    return std::unique_ptr<leveldb::DB>(db);
}

// Seconds for opening the database, visiting every record with `visit` (key and value) and then
// calling `finish`. Checks the count; `whileOpen` runs after the timed part, before the
// database is closed.
template <class Visit, class Finish>
double timeOpenAndVisit(const std::string& path, std::size_t expectedCount, Visit visit,
                        Finish finish, const std::function<void()>& whileOpen) {
    // The clock starts before the open, so LevelDB's recovery of its log and tables counts in the
    // time.
    const Stopwatch stopwatch;
    const std::unique_ptr<leveldb::DB> db = openDb(path);
    std::size_t count = 0;
    {
        // The iterator sits in its own scope so that it is deleted before `finish`, `whileOpen`
        // and the database itself.
        const std::unique_ptr<leveldb::Iterator> iterator(db->NewIterator(leveldb::ReadOptions()));
        for (iterator->SeekToFirst(); iterator->Valid(); iterator->Next()) {
            visit(iterator->key(), iterator->value());
            ++count;
        }
        // An iterator stops being Valid on an error as well as at the end, so its status tells the
        // two apart.
        check(iterator->status());
    }
    finish();
    const double seconds = stopwatch.seconds();
    if (count != expectedCount) {
        throw std::logic_error("LevelDB did not give every record back");
    }
    // whileOpen may be empty, the header's default.
    if (whileOpen) {
        whileOpen();
    }
    return seconds;
}

// Seconds for one Put per record, sync off; `bytesOf` gives a record's key and value bytes inside
// the timed loop.
template <class Record, class BytesOf>
double timePuts(const std::string& path, const std::vector<Record>& records, BytesOf bytesOf) {
    const std::unique_ptr<leveldb::DB> db = openDb(path);
    leveldb::WriteOptions options;
    options.sync = false;
    // Unlike the scans, the open lies outside the timing, which covers only the Put loop.
    const Stopwatch stopwatch;
    for (const Record& record : records) {
        // For the encoding lambda this binds the returned temporary, which lives until the end of
        // this iteration. For the bytes version it refers to the record itself, with no copy.
        const RecordBytes& bytes = bytesOf(record);
        check(db->Put(options, bytes.key, bytes.value));
    }
    return stopwatch.seconds();
}

std::span<const std::uint8_t> bytesOf(const leveldb::Slice& slice) {
    return {reinterpret_cast<const std::uint8_t*>(slice.data()), slice.size()};
}

}  // namespace

double timeLevelDbPuts(const std::string& path, const arvex::TypeRegistry& registry,
                       const std::vector<AdviceLogRecord>& records) {
    return timePuts(path, records, [&](const AdviceLogRecord& record) {
        return RecordBytes{keyBytes(record.key), valueBytes(registry, record.value)};
    });
}

double timeLevelDbPutsOfBytes(const std::string& path, const std::vector<RecordBytes>& records) {
    // The explicit reference return type keeps each record's bytes from being copied inside the
    // timed loop.
    return timePuts(path, records,
                    [](const RecordBytes& record) -> const RecordBytes& { return record; });
}

void fillLevelDb(const std::string& path, const arvex::TypeRegistry& registry,
                 const std::vector<AdviceLogRecord>& records) {
    fillLevelDb(path, encodeRecords(registry, records));
}

void fillLevelDb(const std::string& path, const std::vector<RecordBytes>& records) {
    const std::unique_ptr<leveldb::DB> db = openDb(path);
    // With 1,000 records per batch, 2,500 records go in three writes of 1,000, 1,000 and 500.
    constexpr std::size_t kRecordsPerBatch = 1000;
    for (std::size_t first = 0; first < records.size(); first += kRecordsPerBatch) {
        leveldb::WriteBatch batch;
        const std::size_t end = std::min(records.size(), first + kRecordsPerBatch);
        for (std::size_t index = first; index < end; ++index) {
            batch.Put(records[index].key, records[index].value);
        }
        check(db->Write(leveldb::WriteOptions(), &batch));
    }
    // Null bounds compact the whole key range.
    db->CompactRange(nullptr, nullptr);
}

double timeLevelDbOpenAndScan(const std::string& path, std::size_t expectedCount,
                              const std::function<void()>& whileOpen) {
    std::size_t bytes = 0;
    const double seconds = timeOpenAndVisit(
        path, expectedCount,
        [&](const leveldb::Slice& key, const leveldb::Slice& value) {
            // Summing sizes touches every key and value, and a zero sum shows the records came
            // back empty.
            bytes += key.size() + value.size();
        },
        [] {}, whileOpen);
    if (bytes == 0) {
        throw std::logic_error("LevelDB gave empty records back");
    }
    return seconds;
}

double timeLevelDbOpenScanAndDecode(const std::string& path, const arvex::TypeRegistry& registry,
                                    std::size_t expectedCount,
                                    const std::function<void()>& whileOpen) {
    // Reserving room for expectedCount keeps the record vector from growing during the timing.
    BlockDecoder decoder(registry, expectedCount);
    std::vector<BlockDecoder::Record> records;
    const double seconds = timeOpenAndVisit(
        path, expectedCount,
        [&](const leveldb::Slice& key, const leveldb::Slice& value) {
            decoder.add(bytesOf(key), bytesOf(value));
        },
        [&] { records = decoder.finish(); }, whileOpen);
    // Only the first record is checked, and its value must be a map.
    if (records.empty() || !records.front().second.holds<arvex::MapRef>()) {
        throw std::logic_error("LevelDB gave no maps back");
    }
    return seconds;
}

}  // namespace tavrel::bench
