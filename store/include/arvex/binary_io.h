#pragma once

// The codec as type adapters see it: the primitives they may read and write a payload with.

#include "arvex/value.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace arvex {

class BinaryWriter {
  public:
    virtual ~BinaryWriter() = default;

    virtual void writeByte(std::int64_t byte) = 0;
    virtual void writeUint32(std::int64_t number) = 0;
    // The integer as the nearest float64.
    virtual void writeInt(std::int64_t number) = 0;
    virtual void writeDouble(double number) = 0;
    virtual void writeBool(bool flag) = 0;
    // The UTF-8 bytes of `text`, preceded by their u32 count when `writeByteCount` is set.
    virtual void writeString(const QString& text, bool writeByteCount = true) = 0;
    // A type byte and its payload.
    virtual void write(const Value& value) = 0;
};

class BinaryReader {
  public:
    virtual ~BinaryReader() = default;

    virtual int readByte() = 0;
    virtual std::uint32_t readUint32() = 0;
    virtual bool readBool() = 0;
    virtual double readDouble() = 0;
    // A float64 with its fraction cut off; NaN and infinities fail.
    virtual std::int64_t readInt() = 0;
    // `byteCount` bytes of strict UTF-8; without it, a u32 count comes first.
    virtual QString readString(std::optional<std::uint32_t> byteCount = std::nullopt) = 0;
    // A type byte and its payload.
    virtual Value read() = 0;
};

}  // namespace arvex
