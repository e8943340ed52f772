/*
 * Checks the built-in date-time and big-integer adapters against a fake writer and reader that
 * record and replay primitives on a tape instead of bytes. written() runs an adapter's write and
 * returns the tape, and readBack() feeds a tape to the adapter's read and expects all of it to be
 * used. Date-times go out as milliseconds rounded toward minus infinity and come back multiplied
 * by 1000. Big integers go out as a length followed by their decimal text.
 */
#include "registry/builtin_adapters.h"
#include "arvex/arvex_error.h"
#include "arvex/binary_io.h"
#include "arvex/format_error.h"
#include "arvex/value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string>
#include <variant>

namespace arvex {
namespace {

// The primitives an adapter wrote or is to read, in order. A whole number stands for
// writeByte/readByte and writeInt/readInt alike.
using Primitive = std::variant<std::int64_t, bool, QString>;
using Tape = std::deque<Primitive>;

class TapeWriter final : public BinaryWriter {
  public:
    Tape tape;

    void writeByte(std::int64_t byte) override { tape.emplace_back(byte); }
    void writeUint32(std::int64_t number) override { tape.emplace_back(number); }
    void writeInt(std::int64_t number) override { tape.emplace_back(number); }
    // Any double or whole Value written fails the test at once, since these adapters write only
    // the primitives the tape holds.
    void writeDouble(double) override { FAIL() << "adapters write no doubles"; }
    void writeBool(bool flag) override { tape.emplace_back(flag); }
    // Strings must come without their own byte count; BigInt's length goes on the tape as a
    // separate number before the text.
    void writeString(const QString& text, bool writeByteCount) override {
        EXPECT_FALSE(writeByteCount);
        tape.emplace_back(text);
    }
    void write(const Value&) override { FAIL() << "adapters write only primitives"; }
};

class TapeReader final : public BinaryReader {
  public:
    explicit TapeReader(Tape tape) : tape_(std::move(tape)) {}

    bool atEnd() const { return tape_.empty(); }

    // Byte, uint32 and int reads all take the same int64 slot, narrowed by a cast.
    int readByte() override { return static_cast<int>(next<std::int64_t>()); }
    std::uint32_t readUint32() override { return static_cast<std::uint32_t>(next<std::int64_t>()); }
    bool readBool() override { return next<bool>(); }
    // Throws instead of FAIL(), because FAIL() returns from the function and so compiles only in
    // void ones.
    double readDouble() override { throw std::logic_error("adapters read no doubles"); }
    std::int64_t readInt() override { return next<std::int64_t>(); }
    QString readString(std::optional<std::uint32_t> byteCount) override {
        const QString text = next<QString>();
        // The adapter must pass the length it read earlier as the byte count; an absent count
        // never equals the UTF-8 size, so it fails the test.
        EXPECT_EQ(byteCount, static_cast<std::uint32_t>(text.toUtf8().size()));
        return text;
    }
    Value read() override { throw std::logic_error("adapters read only primitives"); }

  private:
    template <class T>
    T next() {
        // An empty tape throws range_error, and a slot of the wrong kind makes std::get throw
        // bad_variant_access, so reading the wrong primitive also fails.
        if (tape_.empty()) {
            throw std::range_error("Not enough bytes available.");
        }
        const T primitive = std::get<T>(tape_.front());
        tape_.pop_front();
        return primitive;
    }

    Tape tape_;
};

Tape written(const TypeAdapter& adapter, const Value& value) {
    TapeWriter writer;
    adapter.write(writer, value);
    return writer.tape;
}

Value readBack(const TypeAdapter& adapter, Tape tape) {
    TapeReader reader(std::move(tape));
    Value value = adapter.read(reader);
    // Leftover primitives would mean the read consumed less than the write produced.
    EXPECT_TRUE(reader.atEnd());
    return value;
}

// Largest millisecond magnitude the date-time adapters accept; kLimit * 1000 still fits in int64.
constexpr std::int64_t kLimit = 8'640'000'000'000'000;

// --- Date-times ---------------------------------------------------------------------------

TEST(BuiltinAdapters, HaveTheirTypeIds) {
    EXPECT_EQ(DateTimeWithTimezoneAdapter().typeId(), 18);
    EXPECT_EQ(DateTimeAdapter().typeId(), 16);
    EXPECT_EQ(BigIntAdapter().typeId(), 17);
}

TEST(DateTimeAdapters, KeepMillisecondsAndTheUtcFlag) {
    const DateTimeWithTimezoneAdapter adapter;
    // Milliseconds are floored: 1500 µs gives 1, and -1 µs gives -1. On the way back they are
    // multiplied by 1000, so 1500 returns as 1000 and -1 as -1000.
    const struct {
        DateTime stored;
        std::int64_t milliseconds;
        DateTime readBack;
    } cases[] = {
        {{1500, true}, 1, {1000, true}},      {{1500, false}, 1, {1000, false}},
        {{-1, true}, -1, {-1000, true}},      {{-1000, false}, -1, {-1000, false}},
        {{-1001, false}, -2, {-2000, false}}, {{0, true}, 0, {0, true}},
    };
    for (const auto& c : cases) {
        const Tape tape = written(adapter, c.stored);
        EXPECT_EQ(tape, (Tape{c.milliseconds, c.stored.isUtc})) << c.stored.microsecondsSinceEpoch;
        const Value value = readBack(adapter, tape);
        ASSERT_TRUE(value.holds<DateTime>());
        EXPECT_EQ(value.as<DateTime>(), c.readBack);
    }
}

TEST(DateTimeAdapters, WithoutZoneReadsBackInLocalTime) {
    const DateTimeAdapter adapter;
    // -1 µs floors to -1 ms, which reads back as -1000 µs with isUtc false.
    const Tape tape = written(adapter, DateTimeWithoutTZ(-1));
    EXPECT_EQ(tape, (Tape{std::int64_t{-1}}));
    const Value value = readBack(adapter, tape);
    ASSERT_TRUE(value.holds<DateTimeWithoutTZ>());
    EXPECT_EQ(value.as<DateTimeWithoutTZ>().microsecondsSinceEpoch, -1000);
    EXPECT_FALSE(value.as<DateTimeWithoutTZ>().isUtc);
}

TEST(DateTimeAdapters, ReadOnlyMillisecondsWithinTheirRange) {
    const DateTimeWithTimezoneAdapter withZone;
    const DateTimeAdapter withoutZone;
    // Exactly ±kLimit milliseconds read back as kLimit * 1000 microseconds.
    for (const std::int64_t inRange : {kLimit, -kLimit}) {
        EXPECT_EQ(readBack(withZone, {inRange, true}).as<DateTime>(),
                  (DateTime{inRange * 1000, true}));
        EXPECT_EQ(readBack(withoutZone, {inRange}).as<DateTimeWithoutTZ>().microsecondsSinceEpoch,
                  inRange * 1000);
    }
    // One past either side throws range_error from the adapter itself, since the tape holds enough
    // to read.
    for (const std::int64_t outOfRange : {kLimit + 1, -kLimit - 1}) {
        TapeReader zoned({outOfRange, false});
        EXPECT_THROW(withZone.read(zoned), std::range_error) << outOfRange;
        TapeReader unzoned({outOfRange});
        EXPECT_THROW(withoutZone.read(unzoned), std::range_error) << outOfRange;
    }
}

TEST(DateTimeAdapters, WriteOnlyWhatTheyReadBack) {
    const DateTimeWithTimezoneAdapter withZone;
    const DateTimeAdapter withoutZone;
    constexpr std::int64_t kMicroseconds = kLimit * 1000;
    const struct {
        std::int64_t microseconds;
        std::int64_t milliseconds;
    } kept[] = {{kMicroseconds + 999, kLimit}, {-kMicroseconds, -kLimit}};
    for (const auto& c : kept) {
        EXPECT_EQ(written(withZone, DateTime{c.microseconds, true}), (Tape{c.milliseconds, true}));
        EXPECT_EQ(written(withoutZone, DateTimeWithoutTZ(c.microseconds)), (Tape{c.milliseconds}));
    }
    // kMicroseconds + 1000 floors to kLimit + 1, and -kMicroseconds - 1 floors to -kLimit - 1.
    // These two and both int64 extremes throw ArvexError with the tape still empty, so the check
    // comes before any write.
    for (const std::int64_t microseconds :
         {kMicroseconds + 1000, -kMicroseconds - 1, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(microseconds);
        TapeWriter zoned;
        EXPECT_THROW(withZone.write(zoned, DateTime{microseconds, false}), ArvexError);
        EXPECT_TRUE(zoned.tape.empty());
        TapeWriter unzoned;
        EXPECT_THROW(withoutZone.write(unzoned, DateTimeWithoutTZ(microseconds)), ArvexError);
        EXPECT_TRUE(unzoned.tape.empty());
    }
}

// --- Big integers -------------------------------------------------------------------------

TEST(BigIntAdapters, WritesTheDecimalNotationAfterItsLength) {
    const BigIntAdapter adapter;
    const struct {
        BigInt number;
        const char* notation;
    } cases[] = {
        {BigInt(0), "0"},
        {BigInt(-12345), "-12345"},
        {BigInt("123456789012345678901234567890"), "123456789012345678901234567890"},
    };
    for (const auto& c : cases) {
        const QString notation = QLatin1StringView(c.notation);
        const Tape tape = written(adapter, c.number);
        // The length is a character count, which equals the UTF-8 size that readString checks
        // because these notations are all ASCII.
        EXPECT_EQ(tape, (Tape{std::int64_t{notation.size()}, notation}));
        EXPECT_EQ(readBack(adapter, tape).as<BigInt>(), c.number);
    }
}

TEST(BigIntAdapters, RefusesANotationOver255CharactersBeforeWriting) {
    TapeWriter writer;
    // "-1" followed by 254 zeros is 256 characters, one more than allowed.
    EXPECT_THROW(BigIntAdapter().write(writer, BigInt("-1" + std::string(254, '0'))), ArvexError);
    EXPECT_TRUE(writer.tape.empty());
}

TEST(BigIntAdapters, RefusesTextThatIsNotADecimalInteger) {
    // Empty text, a lone sign, spaces, a decimal point, hex, a doubled sign and a non-ASCII digit
    // must all throw FormatError.
    for (const char* bad : {"", "-", "12a", " 1", "1 2", "1.0", "0x1F", "--1", "\u0661"}) {
        const QString text = QString::fromUtf8(bad);
        // The length given is the UTF-8 size, so the reader's byte-count check passes and only the
        // adapter's parsing can fail.
        TapeReader reader({std::int64_t{text.toUtf8().size()}, text});
        EXPECT_THROW(BigIntAdapter().read(reader), FormatError) << bad;
    }
}

}  // namespace
}  // namespace arvex
