#include "format/binary_writer_impl.h"

#include "arvex/arvex_error.h"
#include "arvex/arvex_list.h"
#include "format/box_format.h"
#include "format/crc32.h"
#include "format/nesting_level.h"
#include "format/read_back_keys.h"
#include "format/utf8.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

namespace arvex {

// float64 values go into the buffer as they lie in memory, which must be the file's byte order.
static_assert(std::endian::native == std::endian::little, "the host must be little-endian");

namespace {

constexpr std::size_t kInitialBufferSize = 4096;
// Texts of up to this many code units are encoded into room for three bytes a unit and measured
// on the way; longer ones are measured first, so that the buffer grows by what they need.
constexpr std::size_t kMeasureFirstAbove = 1024;
constexpr std::uint64_t kU32Limit = format::kMaxU32;

// The name of a kind that only a type adapter can write, for the unknown-type message.
QString typeNameOf(const Value& value) {
    if (const ObjectRef* object = value.getIf<ObjectRef>()) {
        return QString::fromStdString((*object)->typeName());
    }
    if (value.holds<DateTimeWithoutTZ>()) {
        return QStringLiteral("DateTimeWithoutTZ");
    }
    if (value.holds<DateTime>()) {
        return QStringLiteral("DateTime");
    }
    // `write` has taken every other kind before it asks the registry.
    return QStringLiteral("BigInt");
}

format::TypeId listTypeId(const List& list) {
    // A null cannot be stored in a typed list's payload, so such a list goes out as a general one.
    if (list.holdsNull()) {
        return format::kList;
    }
    switch (list.elementType()) {
        case ElementType::byte:
            return format::kByteList;
        case ElementType::integer:
            return format::kIntegerList;
        case ElementType::floating:
            return format::kDoubleList;
        case ElementType::boolean:
            return format::kBooleanList;
        case ElementType::string:
            return format::kStringList;
        case ElementType::any:
            break;
    }
    return format::kList;
}

// What the typed list writers require of their list.
[[maybe_unused]] bool holdsItsElementTypeOnly(const List& list) {
    return !list.holdsNull() && std::ranges::all_of(list.items(), [&list](const Value& item) {
        return List::accepts(list.elementType(), item);
    });
}

}  // namespace

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistry& registry)
    : registry_(registry), buffer_(kInitialBufferSize) {}

BinaryWriterImpl::BinaryWriterImpl(const TypeRegistry& registry, std::vector<std::uint8_t> spare)
    : registry_(registry), buffer_(std::move(spare)) {
    // Bytes past the write position are never read, so the old ones may stay.
    buffer_.resize(kInitialBufferSize);
}

std::vector<std::uint8_t> BinaryWriterImpl::takeBytes() {
    const auto end = buffer_.begin() + static_cast<std::ptrdiff_t>(offset_);
    if (buffer_.capacity() == kInitialBufferSize) {
        return std::vector<std::uint8_t>(buffer_.begin(), end);
    }
    buffer_.erase(end, buffer_.end());
    return std::move(buffer_);
}

std::vector<std::uint8_t> BinaryWriterImpl::releaseBuffer() {
    // A grown buffer is not kept: it would hold memory that later batches rarely need.
    if (buffer_.capacity() != kInitialBufferSize) {
        return {};
    }
    offset_ = 0;
    return std::move(buffer_);
}

std::int64_t BinaryWriterImpl::writeFrame(const Frame& frame) {
    const std::size_t start = offset_;
    // The length field is filled in once the key and value are written.
    makeRoom(4);
    offset_ += 4;
    writeKey(frame.key());
    if (!frame.deleted()) {
        write(frame.value());
    }
    const std::size_t length = offset_ - start + 4;
    if (length > kU32Limit) {
        throw ArvexError(
            QStringLiteral("Cannot write a frame of %1 bytes: a frame holds at most 4294967295")
                .arg(length));
    }
    putUint32At(start, static_cast<std::uint32_t>(length));
    writeUint32(Crc32::compute(buffer_, start, offset_ - start));
    return static_cast<std::int64_t>(length);
}

void BinaryWriterImpl::writeKey(const Key& key) {
    if (key.isString()) {
        const QStringView text = key.codeUnits();
        const utf8::Measure measure = utf8::measure(text);
        // Stored as U+FFFD, the key would not be found again after a restart.
        if (measure.loneSurrogate) {
            throw ArvexError(QStringLiteral(
                "A string key must be valid UTF-16: a lone surrogate cannot be stored."));
        }
        const std::size_t byteCount = measure.bytes;
        if (byteCount > format::kMaxStringKeyBytes) {
            throw ArvexError(
                QStringLiteral("String key of %1 UTF-8 bytes is too long: at most 255 are allowed")
                    .arg(byteCount));
        }
        writeByte(format::kStringKey);
        writeByte(static_cast<std::int64_t>(byteCount));
        writeUtf8(text, byteCount);
        return;
    }
    const std::int64_t number = key.asInt();
    if (number < 0 || number > format::kMaxIntegerKey) {
        throw ArvexError(
            QStringLiteral("Integer key %1 is out of range: keys lie between 0 and 4294967295")
                .arg(number));
    }
    writeByte(format::kIntegerKey);
    writeUint32(number);
}

void BinaryWriterImpl::write(const Value& value) {
    if (value.isNull()) {
        writeByte(format::kNull);
    } else if (const auto* integer = value.getIf<std::int64_t>()) {
        writeByte(format::kInteger);
        writeInt(*integer);
    } else if (const auto* number = value.getIf<double>()) {
        writeByte(format::kDouble);
        writeDouble(*number);
    } else if (const auto* flag = value.getIf<bool>()) {
        writeByte(format::kBoolean);
        writeBool(*flag);
    } else if (value.holds<QString>()) {
        // Its code units: a text that a load decoded makes no QString to be written again.
        writeByte(format::kString);
        writeText(value.textView(), true);
    } else if (const auto* objects = value.getIf<ArvexListRef>()) {
        writeByte(format::kArvexList);
        writeArvexList(**objects);
    } else if (const auto* list = value.getIf<ListRef>()) {
        _writeList(**list);
    } else if (const auto* map = value.getIf<MapRef>()) {
        const NestingLevel level(nestingDepth_);
        refuseTooDeep(level);
        writeByte(format::kMap);
        writeMap(**map);
    } else {
        writeWithAdapter(value);
    }
}

void BinaryWriterImpl::refuseTooDeep(const NestingLevel& level) {
    if (level.tooDeep()) {
        throw ArvexError(QStringLiteral("Cannot write a value whose lists and maps nest more "
                                        "than %1 levels deep.")
                             .arg(format::kMaxNestingDepth));
    }
}

void BinaryWriterImpl::_writeList(const List& list) {
    const format::TypeId typeId = listTypeId(list);
    if (typeId == format::kList) {
        // Only general lists and maps are levels, as the reader counts them.
        const NestingLevel level(nestingDepth_);
        refuseTooDeep(level);
        writeByte(format::kList);
        writeList(list);
        return;
    }
    writeByte(typeId);
    switch (typeId) {
        case format::kByteList:
            writeByteList(list);
            return;
        case format::kIntegerList:
            writeIntList(list);
            return;
        case format::kDoubleList:
            writeDoubleList(list);
            return;
        case format::kBooleanList:
            writeBoolList(list);
            return;
        default:
            writeStringList(list);
            return;
    }
}

void BinaryWriterImpl::writeWithAdapter(const Value& value) {
    const ResolvedAdapter* entry = registry_.findAdapterForValue(value);
    if (entry == nullptr) {
        throw ArvexError(
            QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                .arg(typeNameOf(value)));
    }
    const std::size_t start = offset_;
    writeByte(entry->typeId);
    try {
        entry->adapter->write(*this, value);
    } catch (...) {
        // An adapter refuses a value before writing its payload; taking back the type byte
        // leaves nothing of the refused value behind.
        offset_ = start;
        throw;
    }
}

void BinaryWriterImpl::writeInt(std::int64_t number) {
    writeDouble(static_cast<double>(number));
}

void BinaryWriterImpl::writeDouble(double number) {
    makeRoom(8);
    putDouble(number);
}

void BinaryWriterImpl::writeBool(bool flag) {
    writeByte(flag ? 1 : 0);
}

void BinaryWriterImpl::writeString(const QString& text, bool writeByteCount) {
    writeText(text, writeByteCount);
}

utf8::Measure BinaryWriterImpl::writeText(QStringView text, bool counted) {
    const auto units = static_cast<std::size_t>(text.size());
    if (units > kMeasureFirstAbove) {
        const utf8::Measure measure = utf8::measure(text);
        if (counted) {
            writeCount(measure.bytes);
        }
        writeUtf8(text, measure.bytes);
        return measure;
    }
    const std::size_t countBytes = counted ? 4 : 0;
    makeRoom(countBytes + 3 * units);
    const std::size_t start = offset_;
    const utf8::Measure measure = utf8::encode(text, buffer_.data() + start + countBytes);
    if (counted) {
        putUint32At(start, static_cast<std::uint32_t>(measure.bytes));
    }
    offset_ = start + countBytes + measure.bytes;
    return measure;
}

void BinaryWriterImpl::writeMapKey(const Value& key) {
    if (!key.holds<QString>()) {
        write(key);
        return;
    }
    writeByte(format::kString);
    // Stored as U+FFFD, the key could meet an equal one: the map would lose an entry.
    if (writeText(key.textView(), true).loneSurrogate) {
        throw ArvexError(
            QStringLiteral("A map key must be valid UTF-16: a lone surrogate cannot be stored."));
    }
}

void BinaryWriterImpl::writeByteList(const List& list) {
    assert(holdsItsElementTypeOnly(list));
    writeCountedBytes(list.bytes());
}

void BinaryWriterImpl::writeIntList(const List& list) {
    assert(holdsItsElementTypeOnly(list));
    const std::span<const std::int64_t> integers = list.integers();
    writeCount(integers.size());
    makeRoom(8 * integers.size());
    for (const std::int64_t integer : integers) {
        putDouble(static_cast<double>(integer));
    }
}

void BinaryWriterImpl::writeDoubleList(const List& list) {
    assert(holdsItsElementTypeOnly(list));
    const std::span<const double> doubles = list.doubles();
    writeCount(doubles.size());
    makeRoom(doubles.size_bytes());
    putRaw(doubles.data(), doubles.size_bytes());
}

void BinaryWriterImpl::writeBoolList(const List& list) {
    assert(holdsItsElementTypeOnly(list));
    // Kept as the bytes that the box file holds: 1 for true, 0 for false.
    writeCountedBytes(list.booleans());
}

void BinaryWriterImpl::writeStringList(const List& list) {
    assert(holdsItsElementTypeOnly(list));
    writeCount(list.size());
    for (const Value& item : list.values()) {
        writeText(item.textView(), true);
    }
}

void BinaryWriterImpl::writeList(const List& list) {
    writeCount(list.size());
    for (const Value& item : list.items()) {
        write(item);
    }
}

void BinaryWriterImpl::writeCountedBytes(std::span<const std::uint8_t> bytes) {
    writeCount(bytes.size());
    makeRoom(bytes.size());
    putRaw(bytes.data(), bytes.size());
}

void BinaryWriterImpl::writeMap(const Map& map) {
    writeCount(map.size());
    bool keysChange = false;
    for (const auto& [key, value] : map) {
        writeMapKey(key);
        keysChange = keysChange || changesOnReading(key);
        write(value);
    }
    if (keysChange) {
        refuseKeysThatReadBackAsOne(map);
    }
}

std::span<const std::uint8_t> BinaryWriterImpl::toBytes() const {
    return std::span<const std::uint8_t>(buffer_.data(), offset_);
}

void BinaryWriterImpl::_increaseBufferSize(std::size_t byteCount) {
    // At least doubling keeps the cost of growth constant per byte.
    std::vector<std::uint8_t> larger(std::bit_ceil(2 * (offset_ + byteCount)));
    std::copy_n(buffer_.begin(), offset_, larger.begin());
    buffer_ = std::move(larger);
}

void BinaryWriterImpl::writeCount(std::size_t count) {
    if (count > kU32Limit) {
        throw ArvexError(
            QStringLiteral("Cannot write a count of %1: counts and byte counts hold at most "
                           "4294967295")
                .arg(count));
    }
    writeUint32(static_cast<std::int64_t>(count));
}

void BinaryWriterImpl::writeUtf8(QStringView text, std::size_t byteCount) {
    makeRoom(byteCount);
    utf8::encode(text, buffer_.data() + offset_);
    offset_ += byteCount;
}

void BinaryWriterImpl::writeArvexList(const ArvexListImpl& list) {
    const std::size_t elementCount = list.delegate().size();
    const QString& boxName = list.boxName();
    const bool nameFits =
        boxName.size() <= 255 &&
        std::ranges::all_of(boxName, [](QChar character) { return character.unicode() <= 255; });
    if (!nameFits) {
        throw ArvexError(QStringLiteral("Box name \"%1\" of an object list cannot be stored: at "
                                        "most 255 characters with codes up to 255 are allowed")
                             .arg(boxName));
    }
    writeCount(elementCount);
    writeByte(boxName.size());
    for (const QChar character : boxName) {
        writeByte(character.unicode());
    }
}

}  // namespace arvex
