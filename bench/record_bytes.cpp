/*
 * Turns records into the byte strings that every benchmark side stores. A key becomes its string
 * form, and a value goes through the engine's binary writer. encodeRecords does both for each
 * record ahead of time and keeps the input order.
 */
#include "record_bytes.h"

#include "format/binary_writer_impl.h"

namespace tavrel::bench {

std::string valueBytes(const arvex::TypeRegistry& registry, const arvex::Value& value) {
    arvex::BinaryWriterImpl writer(registry);
    writer.write(value);
    const std::span<const std::uint8_t> bytes = writer.toBytes();
    // The bytes are copied into a std::string before the writer that owns them goes out of scope.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string keyBytes(const arvex::Key& key) {
    return key.asString().toStdString();
}

std::vector<RecordBytes> encodeRecords(const arvex::TypeRegistry& registry,
                                       const std::vector<AdviceLogRecord>& records) {
    std::vector<RecordBytes> encoded;
    encoded.reserve(records.size());
    for (const AdviceLogRecord& record : records) {
        encoded.push_back({keyBytes(record.key), valueBytes(registry, record.value)});
    }
    return encoded;
}

}  // namespace tavrel::bench
