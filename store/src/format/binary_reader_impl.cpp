#include "format/binary_reader_impl.h"

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "arvex/arvex_list.h"
#include "arvex/format_error.h"
#include "format/box_format.h"
#include "format/crc32.h"
#include "format/nesting_level.h"
#include "format/stored_elements.h"
#include "format/stored_numbers.h"
#include "format/utf8.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace arvex {

// Numbers are copied straight out of the little-endian image.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::size_t kLengthFieldBytes = sizeof(std::uint32_t);
constexpr std::size_t kChecksumBytes = sizeof(std::uint32_t);
constexpr std::size_t kFloat64Bytes = sizeof(double);

double float64At(std::span<const std::uint8_t> bytes, std::size_t position) {
    double number;
    std::memcpy(&number, bytes.data() + position, kFloat64Bytes);
    return number;
}

// Proves most text keys of a map new without comparing them with the earlier keys: each text
// key marks one of 256 bits, picked from its length and its first, second and last code
// units. A text whose bit is still clear equals no earlier text, and a text never equals a
// value of another kind. Any other key has to be looked up among the entries.
class NewTextKeys {
  public:
    bool provesNew(const Value& key) {
        const QString* text = key.getIf<QString>();
        if (text == nullptr) {
            return false;
        }
        const std::uint32_t bit = signature(*text);
        std::uint64_t& word = bits_[bit / 64];
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        const bool isNew = (word & mask) == 0;
        word |= mask;
        return isNew;
    }

  private:
    // The multipliers are the five 32-bit primes of xxHash: odd, with their bits well spread,
    // so each code unit reaches the high bits of the product, and the top 8 bits of the last
    // product depend on all of them. A poor mix would only cost lookups, never a wrong map.
    static std::uint32_t signature(const QString& text) {
        const auto size = static_cast<std::uint32_t>(text.size());
        std::uint32_t hash = size * 0x9E3779B1u;
        if (size > 0) {
            hash ^= text.front().unicode() * 0x85EBCA77u;
            hash ^= text.back().unicode() * 0xC2B2AE3Du;
        }
        if (size > 1) {
            hash ^= text[1].unicode() * 0x27D4EB2Fu;
        }
        return (hash * 0x165667B1u) >> 24;
    }

    std::uint64_t bits_[4] = {};
};

}  // namespace

BinaryReaderImpl::BinaryReaderImpl(std::span<const std::uint8_t> bytes,
                                   const TypeRegistry& registry)
    : buffer_(bytes), byteCount_(bytes.size()), registry_(registry), limit_(bytes.size()) {}

std::size_t BinaryReaderImpl::nextFrameBytes() const {
    assert(limit_ == byteCount_);
    if (limit_ - offset_ < kLengthFieldBytes) {
        return kLengthFieldBytes;
    }
    return std::max<std::size_t>(uint32At(offset_), kLengthFieldBytes);
}

void BinaryReaderImpl::moveTo(std::span<const std::uint8_t> bytes) {
    assert(limit_ == byteCount_);
    start_ += offset_;
    buffer_ = bytes;
    byteCount_ = bytes.size();
    limit_ = bytes.size();
    offset_ = 0;
    // Both remember texts and keys by their bytes in the old buffer, which the refill replaced.
    sharedTexts_ = {};
    recentMapKeys_ = {};
}

void BinaryReaderImpl::movePast(std::size_t frameBytes) {
    assert(limit_ == byteCount_);
    moveTo({});
    start_ += frameBytes;
}

void BinaryReaderImpl::_requireBytes(std::size_t count) const {
    if (count > limit_ - offset_) {
        throw std::range_error("Not enough bytes available.");
    }
}

void BinaryReaderImpl::_limitAvailableBytes(std::size_t count) {
    _requireBytes(count);
    limit_ = offset_ + count;
}

std::uint32_t BinaryReaderImpl::uint32At(std::size_t position) const {
    std::uint32_t number;
    std::memcpy(&number, buffer_.data() + position, sizeof number);
    return number;
}

FrameRef BinaryReaderImpl::readFrame(std::int64_t frameOffset) {
    const std::size_t start = offset_;
    if (limit_ - offset_ < kLengthFieldBytes) {
        return nullptr;
    }
    const std::uint32_t length = readUint32();
    if (length < format::kFrameOverhead) {
        return nullptr;
    }
    if (length - kLengthFieldBytes > limit_ - offset_) {
        return nullptr;
    }
    const std::size_t checkedBytes = length - kChecksumBytes;
    if (Crc32::compute(buffer_, start, checkedBytes) != uint32At(start + checkedBytes)) {
        return nullptr;
    }

    _limitAvailableBytes(static_cast<std::size_t>(length - format::kFrameOverhead));
    Key key = readKey();
    FrameRef frame;
    if (offset_ == limit_) {
        frame = makeFrame(Frame::tombstone(std::move(key), length));
    } else {
        Value value = read();
        frame = makeFrame(std::move(key), std::move(value), length);
    }
    frame->setOffset(frameOffset);

    // Bytes the key and the value left over are not an error: the checksum covered them.
    offset_ = limit_;
    _resetLimit();
    offset_ += kChecksumBytes;
    return frame;
}

Key BinaryReaderImpl::readKey() {
    switch (readByte()) {
        case format::kIntegerKey:
            return Key(readUint32());
        case format::kStringKey: {
            const auto byteCount = static_cast<std::size_t>(readByte());
            return Key::ofText(deferredText(viewBytes(byteCount)));
        }
        default:
            throw ArvexError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
    }
}

Value BinaryReaderImpl::read() {
    const int typeId = readByte();
    switch (typeId) {
        case format::kNull:
            return Value();
        case format::kInteger:
            return readInt();
        case format::kDouble:
            return readDouble();
        case format::kBoolean:
            return readBool();
        case format::kString:
            return readTextValue();
        case format::kByteList:
            return readByteList();
        case format::kIntegerList:
            return readIntList();
        case format::kDoubleList:
            return readDoubleList();
        case format::kBooleanList:
            return readBoolList();
        case format::kStringList:
            return readStringList();
        case format::kList:
        case format::kMap: {
            const NestingLevel level(nestingDepth_);
            if (level.tooDeep()) {
                throw FormatError("Cannot read a value whose lists and maps nest more than " +
                                  std::to_string(format::kMaxNestingDepth) + " levels deep.");
            }
            return typeId == format::kList ? Value(readList()) : Value(readMap());
        }
        case format::kArvexList:
            return readArvexList();
        default:
            break;
    }
    const ResolvedAdapter* resolved = registry_.findAdapterForTypeId(typeId);
    if (resolved == nullptr) {
        throw ArvexError(
            QStringLiteral(
                "Cannot read, unknown typeId: %1. Did you forget to register an adapter?")
                .arg(typeId));
    }
    return resolved->adapter->read(*this);
}

int BinaryReaderImpl::readByte() {
    _requireBytes(1);
    return buffer_[offset_++];
}

std::uint32_t BinaryReaderImpl::readUint32() {
    _requireBytes(sizeof(std::uint32_t));
    const std::uint32_t number = uint32At(offset_);
    offset_ += sizeof(std::uint32_t);
    return number;
}

bool BinaryReaderImpl::readBool() {
    return readByte() != 0;
}

double BinaryReaderImpl::readDouble() {
    _requireBytes(kFloat64Bytes);
    const double number = float64At(buffer_, offset_);
    offset_ += kFloat64Bytes;
    return number;
}

std::int64_t BinaryReaderImpl::readInt() {
    return format::integerOfStored(readDouble());
}

std::span<const std::uint8_t> BinaryReaderImpl::viewBytes(std::size_t byteCount) {
    _requireBytes(byteCount);
    const std::span<const std::uint8_t> view = buffer_.subspan(offset_, byteCount);
    offset_ += byteCount;
    return view;
}

QString BinaryReaderImpl::readString(std::optional<std::uint32_t> byteCount) {
    if (byteCount) {
        return utf8::decodeStrict(viewBytes(*byteCount));
    }
    return readTextValue().asString();
}

Value BinaryReaderImpl::readTextValue() {
    const std::span<const std::uint8_t> bytes = viewBytes(readUint32());
    if (bytes.size() <= kSharedTextBytes) {
        return sharedText(bytes);
    }
    return deferredText(bytes);
}

Value BinaryReaderImpl::deferredText(std::span<const std::uint8_t> bytes) {
    // Checked and decoded now, so that malformed text fails the load; its QString waits until
    // someone reads it.
    return Value::deferredText(utf8::decodedUnits(bytes),
                               [bytes](char16_t* out) { utf8::decodeStrictInto(bytes, out); });
}

const Value& BinaryReaderImpl::sharedText(std::span<const std::uint8_t> bytes) {
    // FNV-1a picks the slot; a text that lands on an occupied slot takes it over.
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    SharedText& slot = sharedTexts_[hash % sharedTexts_.size()];
    if (slot.bytes.data() == nullptr || !std::ranges::equal(slot.bytes, bytes)) {
        slot.text = utf8::decodeStrict(bytes);
        slot.bytes = bytes;
    }
    return slot.text;
}

std::uint32_t BinaryReaderImpl::readCount(std::size_t minimumElementBytes) {
    const std::uint32_t count = readUint32();
    _requireBytes(count * minimumElementBytes);
    return count;
}

std::span<const std::uint8_t> BinaryReaderImpl::viewElements(std::size_t elementBytes) {
    const std::size_t count = readUint32();
    return viewBytes(count * elementBytes);
}

template <class ReadElement>
ListRef BinaryReaderImpl::readListOfValues(ElementType elementType, std::size_t elementBytes,
                                           ReadElement readElement) {
    const std::uint32_t count = readCount(elementBytes);
    std::vector<Value> items;
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        items.emplace_back(readElement());
    }
    return std::make_shared<List>(elementType, std::move(items));
}

ListRef BinaryReaderImpl::readStoredElements(std::uint8_t typeId) {
    return StoredElements(typeId, viewElements(StoredElements::elementBytes(typeId))).takeList();
}

ListRef BinaryReaderImpl::readByteList() {
    return readStoredElements(format::kByteList);
}

ListRef BinaryReaderImpl::readIntList() {
    return readStoredElements(format::kIntegerList);
}

ListRef BinaryReaderImpl::readDoubleList() {
    return readStoredElements(format::kDoubleList);
}

ListRef BinaryReaderImpl::readBoolList() {
    return readStoredElements(format::kBooleanList);
}

ListRef BinaryReaderImpl::readStringList() {
    return readListOfValues(ElementType::string, sizeof(std::uint32_t),
                            [this] { return readTextValue(); });
}

ListRef BinaryReaderImpl::readList() {
    // Every element has at least its type byte.
    return readListOfValues(ElementType::any, 1, [this] { return read(); });
}

bool BinaryReaderImpl::nextBytesAre(std::span<const std::uint8_t> bytes) const {
    return bytes.size() <= limit_ - offset_ &&
           std::memcmp(buffer_.data() + offset_, bytes.data(), bytes.size()) == 0;
}

MapRef BinaryReaderImpl::readMap() {
    // Every entry has at least the type bytes of its key and its value.
    const std::uint32_t count = readCount(2);
    RecentMapKeys* const recent =
        nestingDepth_ < recentMapKeys_.size() ? &recentMapKeys_[nestingDepth_] : nullptr;
    Map::Values values;
    values.reserve(count);
    std::size_t matched = 0;
    if (recent != nullptr && recent->keys != nullptr && recent->bytes.size() == count) {
        while (matched < count && nextBytesAre(recent->bytes[matched])) {
            offset_ += recent->bytes[matched].size();
            values.push_back(read());
            ++matched;
        }
        if (matched == count) {
            return Map::make(recent->keys, std::move(values));
        }
    }

    const MapRef map = Map::make();
    map->reserve(count);
    NewTextKeys newKeys;
    std::vector<std::span<const std::uint8_t>> keyBytes;
    keyBytes.reserve(count);
    for (std::size_t i = 0; i < matched; ++i) {
        const Value& key = (*recent->keys)[i];
        newKeys.provesNew(key);
        map->addNew(key, std::move(values[i]));
        keyBytes.push_back(recent->bytes[i]);
    }
    // Equal bytes decode to equal keys only for scalars: decoded objects compare by identity.
    bool scalarKeys = true;
    for (std::size_t i = matched; i < count; ++i) {
        const std::size_t keyStart = offset_;
        Value key = read();
        keyBytes.push_back(buffer_.subspan(keyStart, offset_ - keyStart));
        const int keyType = buffer_[keyStart];
        scalarKeys = scalarKeys && (keyType == format::kNull || keyType == format::kInteger ||
                                    keyType == format::kDouble || keyType == format::kBoolean ||
                                    keyType == format::kString);
        Value value = read();
        if (newKeys.provesNew(key)) {
            map->addNew(std::move(key), std::move(value));
        } else {
            map->set(std::move(key), std::move(value));
        }
    }
    // A map whose keys came again has fewer keys than key bytes: it cannot be matched by them.
    if (recent != nullptr && scalarKeys && count > 0 && map->size() == count) {
        recent->keys = map->keys();
        recent->bytes = std::move(keyBytes);
    }
    return map;
}

ArvexListRef BinaryReaderImpl::readArvexList() {
    const std::uint32_t keyCount = readUint32();
    // One byte per character: the name is stored as character codes, not as UTF-8.
    const int nameLength = readByte();
    QString boxName;
    boxName.reserve(nameLength);
    for (int i = 0; i < nameLength; ++i) {
        boxName += QChar(static_cast<char16_t>(readByte()));
    }
    std::vector<Key> keys;
    for (std::uint32_t i = 0; i < keyCount; ++i) {
        keys.push_back(readKey());
    }
    return std::make_shared<ArvexListImpl>(std::move(boxName), std::move(keys), Arvex());
}

}  // namespace arvex
