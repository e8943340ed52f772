/*
 * Holds the type adapters for date-times and big integers and registers them with a type registry.
 * Date-times are stored as a signed count of milliseconds from the epoch, checked against the
 * stored range on both write and read, and held in memory as microseconds. The with-timezone form
 * follows that count with a UTC flag. Big integers are stored as their decimal notation behind a
 * one-byte character count. Each read takes its fields in the order the matching write puts them.
 */
#include "registry/builtin_adapters.h"

#include "arvex/arvex_error.h"
#include "arvex/format_error.h"
#include "format/box_format.h"
#include "format/stored_numbers.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace arvex {

namespace {

// Lets both date-time adapters take either value kind: a DateTimeWithoutTZ is used where present,
// and any other value is read as a DateTime.
const DateTime& dateTimeOf(const Value& value) {
    if (const auto* withoutZone = value.getIf<DateTimeWithoutTZ>()) {
        return *withoutZone;
    }
    return value.as<DateTime>();
}

// The range is symmetric: the limit and its negative are both accepted.
bool isStoredMilliseconds(std::int64_t milliseconds) {
    return milliseconds >= -format::kMaxDateTimeMilliseconds &&
           milliseconds <= format::kMaxDateTimeMilliseconds;
}

// Sub-millisecond parts are dropped towards the past. Throws ArvexError for an instant that the
// reader would refuse, before anything is written.
std::int64_t storedMillisecondsOf(const DateTime& dateTime) {
    // Example: -1 microsecond floors to -1 millisecond, and 1999 microseconds to 1.
    const std::int64_t milliseconds = format::floorMilliseconds(dateTime.microsecondsSinceEpoch);
    if (!isStoredMilliseconds(milliseconds)) {
        throw ArvexError(QStringLiteral("Cannot write a date-time %1 milliseconds from the epoch: "
                                        "stored date-times lie at most 8640000000000000 "
                                        "milliseconds either side of it")
                             .arg(milliseconds));
    }
    return milliseconds;
}

std::int64_t microsecondsFromStored(std::int64_t milliseconds) {
    // Checked before multiplying: at the limit of 8640000000000000 the product, 8.64e18, still
    // fits below the int64 maximum of about 9.22e18, so the multiplication cannot overflow.
    if (!isStoredMilliseconds(milliseconds)) {
        throw std::range_error("Stored date-time is out of range: " + std::to_string(milliseconds) +
                               " milliseconds, at most 8640000000000000 either side of the epoch");
    }
    return milliseconds * 1000;
}

bool isDecimalInteger(const QString& text) {
    // Example: "-12" and "007" pass; "", "-" and "+5" fail.
    const qsizetype digitsFrom = text.startsWith(u'-') ? 1 : 0;
    return text.size() > digitsFrom &&
           std::all_of(text.begin() + digitsFrom, text.end(),
                       [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}

}  // namespace

DateTimeWithTimezoneAdapter::DateTimeWithTimezoneAdapter() : TypeAdapter(format::kDateTime) {}

Value DateTimeWithTimezoneAdapter::read(BinaryReader& reader) const {
    const std::int64_t milliseconds = reader.readInt();
    // The flag follows the milliseconds, as write puts them.
    const bool isUtc = reader.readBool();
    return DateTime{microsecondsFromStored(milliseconds), isUtc};
}

void DateTimeWithTimezoneAdapter::write(BinaryWriter& writer, const Value& value) const {
    const DateTime& dateTime = dateTimeOf(value);
    writer.writeInt(storedMillisecondsOf(dateTime));
    writer.writeBool(dateTime.isUtc);
}

DateTimeAdapter::DateTimeAdapter() : TypeAdapter(format::kDateTimeWithoutTZ) {}

Value DateTimeAdapter::read(BinaryReader& reader) const {
    return DateTimeWithoutTZ(microsecondsFromStored(reader.readInt()));
}

void DateTimeAdapter::write(BinaryWriter& writer, const Value& value) const {
    writer.writeInt(storedMillisecondsOf(dateTimeOf(value)));
}

BigIntAdapter::BigIntAdapter() : TypeAdapter(format::kBigInt) {}

Value BigIntAdapter::read(BinaryReader& reader) const {
    // The character count comes first, as write puts it.
    const int characterCount = reader.readByte();
    const QString notation = reader.readString(static_cast<std::uint32_t>(characterCount));
    // Checks the stored text before BigInt parses it, so malformed notation is reported as a
    // FormatError.
    if (!isDecimalInteger(notation)) {
        throw FormatError("Stored big integer is not a decimal integer: \"" +
                          notation.toStdString() + "\"");
    }
    return BigInt(notation.toStdString(), 10);
}

void BigIntAdapter::write(BinaryWriter& writer, const Value& value) const {
    // ASCII, so its characters and its UTF-8 bytes agree.
    const std::string notation = value.as<BigInt>().get_str(10);
    // The count must fit the single byte written next.
    if (notation.size() > format::kMaxBigIntCharacters) {
        throw ArvexError(QStringLiteral("Cannot write a big integer of %1 characters: its "
                                        "notation holds at most 255")
                             .arg(notation.size()));
    }
    writer.writeByte(static_cast<std::int64_t>(notation.size()));
    writer.writeString(
        QString::fromLatin1(notation.data(), static_cast<qsizetype>(notation.size())), false);
}

void registerDefaultAdapters(TypeRegistryImpl& registry) {
    // DateTime values go to the adapter that keeps the UTC flag, and DateTimeWithoutTZ values to
    // the one that writes milliseconds only.
    registry.registerAdapter<DateTime>(std::make_shared<DateTimeWithTimezoneAdapter>());
    registry.registerAdapter<DateTimeWithoutTZ>(std::make_shared<DateTimeAdapter>());
    registry.registerAdapter<BigInt>(std::make_shared<BigIntAdapter>());
}

}  // namespace arvex
