/*
 * Checks the bytes BinaryWriterImpl produces against the storage format: whole frames with their
 * length field and checksum, each value kind, keys, texts, adapter-written types, and the growth
 * and reuse of the writer's buffer. Expected bytes are spelled as hex strings and turned into
 * vectors by hex(), and bytesOf() copies the writer's output so the two can be compared. Every
 * writer uses one shared registry of default adapters, except where a test needs an empty registry
 * or an app adapter. Each refusal is checked both by its exception and by the writer's output
 * staying as it was before the failing call.
 */
#include "arvex/arvex_error.h"
#include "arvex/type_registry.h"
#include "arvex/value.h"
#include "format/binary_writer_impl.h"
#include "format/crc32.h"
#include "format/frame.h"
#include "registry/builtin_adapters.h"
#include "support/error_message.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arvex {
namespace {

using testing::messageOf;

// "0D 00 00 00" → {0x0D, 0, 0, 0}; spaces are only for reading.
std::vector<std::uint8_t> hex(std::string_view text) {
    // Spaces are skipped before digits are paired, so a pair may straddle a space; std::stoi with
    // base 16 accepts either letter case.
    std::vector<std::uint8_t> bytes;
    std::string pair;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        pair += c;
        if (pair.size() == 2) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
            pair.clear();
        }
    }
    return bytes;
}

std::vector<std::uint8_t> bytesOf(const BinaryWriterImpl& writer) {
    // Copies the written bytes into a vector so EXPECT_EQ can compare and print them.
    const auto view = writer.toBytes();
    return {view.begin(), view.end()};
}

const TypeRegistryImpl& defaultRegistry() {
    // Built once on first use and shared by every test; the lambda fills the registry before it
    // becomes const.
    static const TypeRegistryImpl registry = [] {
        TypeRegistryImpl made;
        registerDefaultAdapters(made);
        return made;
    }();
    return registry;
}

// --- Frames -------------------------------------------------------------------------------

struct FrameCase : testing::NamedCase {
    Frame frame;
    const char* bytes;
};

class FrameBytes : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameBytes, MatchTheFormatWithItsChecksum) {
    BinaryWriterImpl writer(defaultRegistry());
    const std::vector<std::uint8_t> expected = hex(GetParam().bytes);
    // writeFrame returns the number of bytes it wrote, which must equal the spelled frame's
    // length.
    EXPECT_EQ(writer.writeFrame(GetParam().frame), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(bytesOf(writer), expected);
}

// Each spelled frame starts with four little-endian bytes giving its whole length and ends with
// four checksum bytes. In the first case 0D000000 is 13 = 4 length + 3 key + 2 value + 4 checksum
// bytes. The null case shows that a null value still writes its one type byte.
INSTANTIATE_TEST_SUITE_P(
    Writer, FrameBytes,
    ::testing::Values(
        FrameCase{"StringKeyWithTrue", Frame("a", true), "0D000000 010161 0301 6E7FA587"},
        FrameCase{"TombstoneOfIntegerKey", Frame::tombstone(7), "0D000000 0007000000 40CB918A"},
        FrameCase{"NullValueKeepsItsTypeByte", Frame("k", nullptr), "0C000000 01016B 00 1875FA0D"}),
    testing::caseName);

TEST(WriterFrames, EachChecksumCoversOnlyItsOwnFrame) {
    BinaryWriterImpl writer(defaultRegistry());
    const std::int64_t first = writer.writeFrame(Frame("a", true));
    // An integer key and a map with mixed key kinds give this frame a different length from the
    // first.
    const std::int64_t second = writer.writeFrame(Frame(42, Map::make({{"x", 1.5}, {2, "yz"}})));
    const auto bytes = writer.toBytes();
    // The counts returned by the two writeFrame calls add up to the whole output, so frames are
    // written back to back.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(first + second));

    const auto start = static_cast<std::size_t>(first);
    const auto length = static_cast<std::size_t>(second);
    // Reads the second frame's length field little-endian. The top byte is widened to uint32 first
    // because a uint8 promotes to int, and a value of 128 or more shifted by 24 would not fit in
    // an int.
    const std::uint32_t lengthField = bytes[start] | bytes[start + 1] << 8 |
                                      bytes[start + 2] << 16 |
                                      std::uint32_t(bytes[start + 3]) << 24;
    EXPECT_EQ(lengthField, length);
    const std::size_t end = start + length;
    const std::uint32_t checksum = bytes[end - 4] | bytes[end - 3] << 8 | bytes[end - 2] << 16 |
                                   std::uint32_t(bytes[end - 1]) << 24;
    // The checksum spans length − 4 bytes from this frame's own start, so the first frame's bytes
    // and the checksum itself lie outside it.
    EXPECT_EQ(checksum, Crc32::compute(bytes, start, length - 4));
}

// --- Values -------------------------------------------------------------------------------

struct ValueCase : testing::NamedCase {
    Value value;
    const char* bytes;
};

class ValueBytes : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueBytes, MatchTheFormat) {
    BinaryWriterImpl writer(defaultRegistry());
    writer.write(GetParam().value);
    EXPECT_EQ(bytesOf(writer), hex(GetParam().bytes));
}

// Each value starts with one type byte. Integers and doubles share the same eight-byte float64
// body and differ only in that byte. An any list, or an integer list holding a null, uses the
// general list byte 0A, whose elements carry their own type bytes. Date-times keep floored
// milliseconds: 2999 µs gives the same body as the integer 2, and -1 µs gives the same body as the
// integer list's -1. The zoned kind adds a UTC flag byte. A BigInt is a one-byte length followed
// by its decimal notation.
INSTANTIATE_TEST_SUITE_P(
    Writer, ValueBytes,
    ::testing::Values(
        ValueCase{"Null", nullptr, "00"}, ValueCase{"Integer", 2, "01 0000000000000040"},
        ValueCase{"IntegralDoubleStaysDouble", 2.0, "02 0000000000000040"},
        ValueCase{"NegativeZero", -0.0, "02 0000000000000080"},
        // 2^53 + 1 has no float64; the nearest (ties to even) is 2^53.
        ValueCase{"IntegerBeyondTwoTo53", std::int64_t{9007199254740993}, "01 0000000000004043"},
        ValueCase{"False", false, "03 00"},
        ValueCase{"StringCountsUtf8Bytes", "\u00e9\U0001F600", "04 06000000 C3A9 F09F9880"},
        ValueCase{"MapKeysAreValues", Map::make({{1, "a"}}),
                  "0B 01000000 01 000000000000F03F 04 01000000 61"},
        ValueCase{"ByteList", List::make(ElementType::byte, {1, 255}), "05 02000000 01 FF"},
        ValueCase{"EmptyIntegerList", List::make(ElementType::integer), "06 00000000"},
        ValueCase{"IntegerList", List::make(ElementType::integer, {-1}),
                  "06 01000000 000000000000F0BF"},
        ValueCase{"DoubleList", List::make(ElementType::floating, {0.5}),
                  "07 01000000 000000000000E03F"},
        ValueCase{"BoolList", List::make(ElementType::boolean, {true, false}), "08 02000000 01 00"},
        ValueCase{"StringList", List::make(ElementType::string, {"a", ""}),
                  "09 02000000 01000000 61 00000000"},
        ValueCase{"EmptyAnyList", List::make(ElementType::any), "0A 00000000"},
        ValueCase{"AnyListOfIntegersStaysGeneral", List::make(ElementType::any, {1}),
                  "0A 01000000 01 000000000000F03F"},
        ValueCase{"IntegerListWithNullIsGeneral", List::make(ElementType::integer, {1, nullptr}),
                  "0A 02000000 01 000000000000F03F 00"},
        ValueCase{"NestedList",
                  List::make(ElementType::any, {List::make(ElementType::boolean, {true})}),
                  "0A 01000000 08 01000000 01"},
        ValueCase{"UtcDateTimeOneMillisecondAfterEpoch", DateTime{1000, true},
                  "12 000000000000F03F 01"},
        ValueCase{"LocalDateTimeOneMicrosecondBeforeEpoch", DateTime{-1, false},
                  "12 000000000000F0BF 00"},
        ValueCase{"DateTimeWithoutZoneDropsMicroseconds", DateTimeWithoutTZ(2999),
                  "10 0000000000000040"},
        ValueCase{"NegativeBigInt", BigInt(-12345), "11 06 2D3132333435"},
        ValueCase{"BigIntZero", BigInt(0), "11 01 30"}),
    testing::caseName);

TEST(WriterPrimitives, KeepTheLowBits) {
    BinaryWriterImpl writer(defaultRegistry());
    // writeByte keeps the low eight bits, so 0x1FF and -1 both give FF. writeUint32 drops bit 32
    // and stores the rest little-endian, and false writes the string with no length prefix.
    writer.writeByte(0x1FF);
    writer.writeByte(-1);
    writer.writeUint32(0x1'0000'0002);
    writer.writeString(QStringLiteral("ab"), false);
    EXPECT_EQ(bytesOf(writer), hex("FF FF 02000000 6162"));
}

TEST(WriterBigInt, NotationOfAtMost255CharactersFits) {
    BinaryWriterImpl writer(defaultRegistry());
    // A 1 followed by 254 zeros is 255 characters, the most a one-byte length can count.
    const BigInt longest("1" + std::string(254, '0'));
    writer.write(longest);
    const auto bytes = bytesOf(writer);
    ASSERT_EQ(bytes.size(), 2u + 255u);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], '1');
}

TEST(WriterBigInt, LongerNotationIsRefusedWithNothingWritten) {
    for (const BigInt& tooLong :
         {BigInt("1" + std::string(255, '0')), BigInt("-1" + std::string(254, '0'))}) {
        BinaryWriterImpl writer(defaultRegistry());
        // A byte written before the refusal shows that the writer neither drops earlier output nor
        // leaves part of the BigInt behind.
        writer.writeByte(9);
        EXPECT_THROW(writer.write(tooLong), ArvexError);
        EXPECT_EQ(bytesOf(writer), hex("09"));
    }
}

// Short texts are encoded into room for three bytes a code unit and measured on the way, longer
// ones measured first: both give the same bytes and count, on either side of the bound.
TEST(WriterText, TextsAroundTheMeasuringBoundGiveTheirUtf8AndItsCount) {
    // The counts 1023 to 1026 straddle the bound. With three UTF-8 bytes for U+65E5, the longest
    // text here is 3078 bytes.
    for (const qsizetype units : {1023, 1024, 1025, 1026}) {
        // The texts use one-byte and three-byte units, two-byte units ending in a surrogate pair
        // (two units, four bytes), and a trailing lone surrogate.
        const QString texts[] = {
            QStringLiteral("a").repeated(units),
            QStringLiteral("\u65e5").repeated(units),
            QStringLiteral("\u00e9").repeated(units - 2) + QStringLiteral("\U0001F600"),
            QStringLiteral("x").repeated(units - 1) + QChar(0xDC00),
        };
        for (const QString& text : texts) {
            SCOPED_TRACE(std::to_string(units) + " units from U+" +
                         std::to_string(text.front().unicode()));
            // A lone surrogate is stored as U+FFFD.
            const QByteArray utf8 = QString(text).replace(QChar(0xDC00), QChar(0xFFFD)).toUtf8();
            BinaryWriterImpl writer(defaultRegistry());
            writer.writeString(text);
            writer.writeString(text, false);
            // The length prefix is four little-endian bytes; only the low two are set because the
            // longest UTF-8 here, 3 × 1026 = 3078, is under 65536.
            std::vector<std::uint8_t> expected = hex("00000000");
            expected[0] = static_cast<std::uint8_t>(utf8.size());
            expected[1] = static_cast<std::uint8_t>(utf8.size() >> 8);
            // The text is written once with its prefix and once without, so its body follows the
            // prefix twice.
            for (int copy = 0; copy < 2; ++copy) {
                expected.insert(expected.end(), utf8.begin(), utf8.end());
            }
            EXPECT_EQ(bytesOf(writer), expected);
        }
    }
}

// --- Keys ---------------------------------------------------------------------------------

TEST(WriterKeys, LimitsAreWritable) {
    // Integer keys take type byte 00 and four bytes, so 0 and 4294967295 are their bounds. String
    // keys take 01 and a one-byte UTF-8 length, so the empty string has length 0.
    const struct {
        Key key;
        const char* bytes;
    } cases[] = {
        {"", "01 00"},
        {0, "00 00000000"},
        {4294967295, "00 FFFFFFFF"},
    };
    for (const auto& c : cases) {
        BinaryWriterImpl writer(defaultRegistry());
        writer.writeKey(c.key);
        EXPECT_EQ(bytesOf(writer), hex(c.bytes)) << c.key.toString().toStdString();
    }

    // 255 bytes of UTF-8 in 128 UTF-16 code units: the limit is on bytes.
    BinaryWriterImpl writer(defaultRegistry());
    // 127 × 2 bytes for é plus 1 byte for a make 255.
    writer.writeKey(QStringLiteral("\u00e9").repeated(127) + u'a');
    const auto bytes = bytesOf(writer);
    ASSERT_EQ(bytes.size(), 2u + 255u);
    EXPECT_EQ(bytes[1], 255);
}

TEST(WriterKeys, KeysBeyondTheLimitsAreRefusedBeforeAnyByteOfThem) {
    // Each key is one step past a limit: 256 UTF-8 bytes, below 0, above 2^32 − 1, or holding a
    // lone surrogate.
    const Key refused[] = {
        QStringLiteral("\u00e9").repeated(128),  // 256 bytes of UTF-8
        -1, std::int64_t{4294967296},
        u'k' + QString(QChar(0xDC00)),  // would be stored as U+FFFD
    };
    for (const Key& key : refused) {
        BinaryWriterImpl writer(defaultRegistry());
        // A complete frame comes first, so the size check shows that a refused key leaves earlier
        // output as it was.
        const std::int64_t before = writer.writeFrame(Frame("a", true));
        EXPECT_THROW(writer.writeKey(key), ArvexError) << key.toString().toStdString();
        EXPECT_EQ(bytesOf(writer).size(), static_cast<std::size_t>(before));
        // writeFrame refuses the same keys as writeKey.
        EXPECT_THROW(writer.writeFrame(Frame(key, 1)), ArvexError);
    }
}

// Two keys that differ only in a lone surrogate and U+FFFD would be stored as one.
TEST(WriterKeys, MapKeyWithALoneSurrogateIsRefusedAtAnyDepth) {
    const QString lone = QChar(0xD800) + QStringLiteral("x");
    // The cases are the clashing pair itself, a key long enough to take the measuring path, a map
    // nested in a list and a map, and a map used as another map's key.
    const Value refused[] = {
        Map::make({{lone, 1}, {QChar(0xFFFD) + QStringLiteral("x"), 2}}),
        // Long keys are measured before they are encoded.
        Map::make({{QStringLiteral("y").repeated(2000) + lone, 1}}),
        List::make(ElementType::any, {Map::make({{"a", Map::make({{lone, nullptr}})}})}),
        Map::make({{Map::make({{lone, 1}}), 2}}),
    };
    for (const Value& value : refused) {
        BinaryWriterImpl writer(defaultRegistry());
        EXPECT_EQ(messageOf([&] { writer.writeFrame(Frame("k", value)); }),
                  QStringLiteral("A map key must be valid UTF-16: a lone surrogate cannot be "
                                 "stored."));
    }
    // Text values keep the replacement character.
    BinaryWriterImpl writer(defaultRegistry());
    writer.write(Map::make({{"a", lone}}));
    // As a text value, the lone surrogate becomes the three UTF-8 bytes of U+FFFD followed by x,
    // so the text's length is 4.
    EXPECT_EQ(bytesOf(writer), hex("0B 01000000 04 01000000 61 04 04000000 EFBFBD 78"));
}

// --- Unknown kinds and app adapters -------------------------------------------------------

class Gadget : public Object {
  public:
    explicit Gadget(QString label) : label(std::move(label)) {}
    // typeName is the name the writer reports when no adapter is registered for this type.
    std::string typeName() const override { return "Gadget"; }
    QString label;
};

// Writes a Gadget as its label with a length prefix under type id 40. The static_cast relies on
// the registry handing it only Gadget values, and read is not exercised here.
class GadgetAdapter final : public TypeAdapter {
  public:
    GadgetAdapter() : TypeAdapter(40) {}
    Value read(BinaryReader&) const override { return nullptr; }
    void write(BinaryWriter& writer, const Value& value) const override {
        writer.writeString(static_cast<const Gadget&>(*value.as<ObjectRef>()).label);
    }
};

TEST(WriterUnknownType, IsRefusedWithNothingWritten) {
    // With an empty registry, DateTime and BigInt are refused too, so both are written through
    // adapters that registerDefaultAdapters adds.
    const TypeRegistryImpl emptyRegistry;
    const struct {
        const TypeRegistry& registry;
        Value value;
        const char* typeName;
    } cases[] = {
        {defaultRegistry(), ObjectRef(std::make_shared<Gadget>("g")), "Gadget"},
        {emptyRegistry, DateTime{0, true}, "DateTime"},
        {emptyRegistry, BigInt(1), "BigInt"},
    };
    for (const auto& c : cases) {
        BinaryWriterImpl writer(c.registry);
        EXPECT_EQ(messageOf([&] { writer.write(c.value); }),
                  QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an "
                                 "adapter?")
                      .arg(QLatin1StringView(c.typeName)));
        // The refusal happens before any byte, even a type byte, is written.
        EXPECT_TRUE(writer.toBytes().empty());
    }
}

TEST(WriterUnknownType, RegisteredAppTypeIsWrittenUnderItsAdapter) {
    TypeRegistryImpl registry;
    registry.registerAdapter<Gadget>(std::make_shared<GadgetAdapter>());
    BinaryWriterImpl writer(registry);
    writer.write(List::make(ElementType::any, {ObjectRef(std::make_shared<Gadget>("ok"))}));
    // Id 40 appears as type byte 28 inside the general list, followed by the label the adapter
    // wrote.
    EXPECT_EQ(bytesOf(writer), hex("0A 01000000 28 02000000 6F6B"));
}

// --- Buffer growth ------------------------------------------------------------------------

TEST(WriterBuffer, FullBufferGrowsToTheNextPowerOfTwoOfTwiceTheNeed) {
    BinaryWriterImpl writer(defaultRegistry());
    writer.writeString(QStringLiteral("a").repeated(4096), false);
    // A new writer has 4096 bytes of room, so a 4096-byte string without a prefix fills it exactly
    // without growing.
    EXPECT_EQ(writer.capacity(), 4096u);
    writer.writeByte(7);
    EXPECT_EQ(writer.capacity(), 16384u);  // 2 × 4097 = 8194 → 16384, not 8192
    const auto bytes = bytesOf(writer);
    ASSERT_EQ(bytes.size(), 4097u);
    EXPECT_EQ(bytes[4095], 'a');
    EXPECT_EQ(bytes[4096], 7);
}

TEST(WriterBuffer, WriteThatDoesNotFitGrowsOnce) {
    BinaryWriterImpl writer(defaultRegistry());
    // 4000 + 200 = 4200 bytes are needed; twice that is 8400, so a single growth goes straight to
    // 16384.
    writer.writeString(QStringLiteral("a").repeated(4000), false);
    writer.writeString(QStringLiteral("b").repeated(200), false);
    EXPECT_EQ(writer.capacity(), 16384u);
    EXPECT_EQ(writer.toBytes().size(), 4200u);
    EXPECT_EQ(writer.toBytes()[3999], 'a');
    EXPECT_EQ(writer.toBytes()[4000], 'b');
}

// Room for all the elements at once: 2 × (4 + 10000) → 32768. Growing element by element
// would stop at 16384.
TEST(WriterBuffer, FixedSizeElementsAndStringsMakeRoomOnce) {
    std::vector<Value> integers(1250, Value(3));
    BinaryWriterImpl listWriter(defaultRegistry());
    // writeIntList writes no type byte: 10004 bytes are a 4-byte count plus 1250 × 8 bytes.
    listWriter.writeIntList(List(ElementType::integer, std::move(integers)));
    EXPECT_EQ(listWriter.capacity(), 32768u);
    EXPECT_EQ(listWriter.toBytes().size(), 10004u);

    BinaryWriterImpl stringWriter(defaultRegistry());
    // With its 4-byte prefix this string also needs 10004 bytes and reaches the same capacity in
    // one step.
    stringWriter.writeString(QStringLiteral("s").repeated(10000));
    EXPECT_EQ(stringWriter.capacity(), 32768u);
}

// A writer that starts from the buffer of an earlier batch must give the bytes and the growth of
// a new one, whatever that buffer still holds.
TEST(WriterBuffer, RecycledBufferWritesLikeANewOne) {
    // The last frame holds a 5000-character text, so both writers must grow past 4096.
    const Frame frames[] = {
        Frame("a", true),
        Frame::tombstone(7),
        Frame("k", Value()),
        Frame(4294967295LL, Map::make({{1, "a"}, {"big", QStringLiteral("x").repeated(5000)}})),
    };
    // Filled with 0xA5 so that any leftover byte read back would differ from a new writer's
    // output.
    std::vector<std::uint8_t> garbage(4096, 0xA5);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.toString().left(60).toStdString());
        BinaryWriterImpl fresh(defaultRegistry());
        BinaryWriterImpl recycled(defaultRegistry(), garbage);
        // The given buffer's size becomes the starting capacity.
        EXPECT_EQ(recycled.capacity(), 4096u);
        EXPECT_EQ(recycled.writeFrame(frame), fresh.writeFrame(frame));
        EXPECT_EQ(bytesOf(recycled), bytesOf(fresh));
        EXPECT_EQ(recycled.capacity(), fresh.capacity());
    }
}

TEST(WriterBuffer, OnlyABufferThatNeverGrewIsGivenUp) {
    // Even from an empty buffer the writer starts with 4096 bytes of room.
    BinaryWriterImpl small(defaultRegistry(), {});
    small.writeString(QStringLiteral("a").repeated(4096), false);
    // 4096 bytes fit without growth, so releaseBuffer hands back the buffer for reuse.
    EXPECT_EQ(small.releaseBuffer().capacity(), 4096u);

    BinaryWriterImpl grown(defaultRegistry(), {});
    grown.writeString(QStringLiteral("a").repeated(4097), false);
    // One more byte forces growth, and releaseBuffer then returns an empty vector instead of the
    // grown buffer.
    EXPECT_TRUE(grown.releaseBuffer().empty());
}

}  // namespace
}  // namespace arvex
