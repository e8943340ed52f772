/*
 * Builds frames and tombstones, renders them as text, and gives them a hash and an equality that
 * agree. The offset is left out of both. A length given to a constructor goes through setLength,
 * so its range assertion applies to it as well.
 */
#include "format/frame.h"

#include <functional>
#include <typeinfo>

// The build fails if a change to the members alters the frame's size.
static_assert(sizeof(arvex::Frame) == 48);

namespace arvex {

Frame::Frame(Key key, Value value, bool deleted, std::optional<std::int64_t> length,
             std::int64_t offset)
    : key_(std::move(key)), value_(std::move(value)), offset_(offset), deleted_(deleted) {
    // An absent length leaves hasLength_ false, which length() reports as nullopt.
    if (length) {
        setLength(*length);
    }
}

Frame::Frame(Key key, Value value, std::optional<std::int64_t> length, std::int64_t offset)
    : Frame(std::move(key), std::move(value), false, length, offset) {}

Frame Frame::tombstone(Key key, std::optional<std::int64_t> length) {
    // A tombstone holds a null Value and starts at offset -1, just as an unwritten frame does.
    return Frame(std::move(key), Value(), true, length, -1);
}

namespace {

QString lengthText(std::optional<std::int64_t> length) {
    return length ? QString::number(*length) : QStringLiteral("null");
}

}  // namespace

QString Frame::toString() const {
    if (deleted_) {
        return QStringLiteral("Frame.deleted(key: %1, length: %2)")
            .arg(key_.toString(), lengthText(length()));
    }
    return QStringLiteral("Frame(key: %1, value: %2, length: %3, offset: %4)")
        .arg(key_.toString(), value_.toString(), lengthText(length()), QString::number(offset_));
}

std::size_t Frame::hash() const {
    static const std::size_t recordTypeHash = typeid(Frame).hash_code();
    // An unset length adds 0 to the hash.
    const std::size_t lengthHash = hasLength_ ? std::hash<std::int64_t>{}(length_) : 0;
    // The parts are combined with XOR, and the offset is left out, so frames that operator== calls
    // equal also hash alike. The two distinct constants keep a tombstone's hash apart from that of
    // a live frame.
    return recordTypeHash ^ hashKey(key_) ^ hashValue(value_) ^ lengthHash ^
           (deleted_ ? 1231u : 1237u);
}

bool operator==(const Frame& a, const Frame& b) {
    // Comparing the optional lengths makes an unset length differ from every set one, including 0.
    return a.key_ == b.key_ && a.value_ == b.value_ && a.length() == b.length() &&
           a.deleted_ == b.deleted_;
}

}  // namespace arvex
