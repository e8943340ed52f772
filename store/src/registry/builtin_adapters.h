#pragma once

// The adapters of the value kinds that the box file stores through the type registry:
// date-times with their zone flag (18), date-times without zone (16) and big integers (17).
// They see the codec only through the abstract BinaryWriter and BinaryReader.

#include "arvex/binary_io.h"
#include "arvex/type_registry.h"
#include "arvex/value.h"

namespace arvex {

// A DateTime: milliseconds since the epoch (writeInt), then whether it is held in UTC. Both
// date-time adapters refuse, with ArvexError and before writing, an instant more than
// 8,640,000,000,000,000 milliseconds from the epoch once its microseconds are dropped.
class DateTimeWithTimezoneAdapter final : public TypeAdapter {
  public:
    DateTimeWithTimezoneAdapter();

    Value read(BinaryReader& reader) const override;
    void write(BinaryWriter& writer, const Value& value) const override;
};

// A DateTimeWithoutTZ: milliseconds since the epoch; it reads back held in local time.
class DateTimeAdapter final : public TypeAdapter {
  public:
    DateTimeAdapter();

    Value read(BinaryReader& reader) const override;
    void write(BinaryWriter& writer, const Value& value) const override;
};

// A BigInt: its decimal notation, at most 255 characters, preceded by their count as one byte.
class BigIntAdapter final : public TypeAdapter {
  public:
    BigIntAdapter();

    // Throws FormatError when the stored text is not a decimal integer.
    Value read(BinaryReader& reader) const override;
    // Throws ArvexError, before writing anything, for a notation of more than 255 characters.
    void write(BinaryWriter& writer, const Value& value) const override;
};

// Registers the three built-in adapters, in the order 18, 16, 17.
void registerDefaultAdapters(TypeRegistryImpl& registry);

}  // namespace arvex
