/*
 * Checks that the binary format's nesting limit holds on both sides. Reading refuses input nested
 * deeper than the limit with a FormatError, both alone and inside a frame load. Writing refuses
 * values deeper than the limit with an ArvexError. Typed lists are not counted as a level by
 * either side, and values built in memory may nest far deeper without their text or destruction
 * recursing once per level.
 */
#include "arvex/arvex_error.h"
#include "arvex/format_error.h"
#include "arvex/type_registry.h"
#include "backend/frame_helper.h"
#include "format/binary_reader_impl.h"
#include "format/binary_writer_impl.h"
#include "format/box_format.h"
#include "index/change_notifier.h"
#include "index/keystore.h"
#include "support/frame_bytes.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace arvex {
namespace {

using testing::Bytes;
using testing::operator+;
using testing::bytesOf;
using testing::u32;

// `depth` one-element general lists or maps ({null: …}) around `inner`, a null by default.
Bytes nestedBytes(std::size_t depth, bool maps, const Bytes& inner = bytesOf({0})) {
    const Bytes level = bytesOf({maps ? 11 : 10}) + u32(1) + (maps ? bytesOf({0}) : Bytes{});
    Bytes bytes;
    bytes.reserve(depth * level.size() + inner.size());
    for (std::size_t i = 0; i < depth; ++i) {
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    return bytes + inner;
}

// With depth 0 this returns the default Value, which is null. Each pass wraps the previous value
// in a one-element list of any element type, so nestedValue(2) is [[null]].
Value nestedValue(std::size_t depth) {
    Value value;
    for (std::size_t level = 0; level < depth; ++level) {
        value = List::make(ElementType::any, {value});
    }
    return value;
}

struct NestingCase : testing::NamedCase {
    bool maps;
};

class NestingLimit : public ::testing::TestWithParam<NestingCase> {
  protected:
    TypeRegistryImpl registry;
};

TEST_P(NestingLimit, ReadsUpToTheLimitAndRefusesDeeperWithAFormatError) {
    // Exactly kMaxNestingDepth containers must still be accepted; the value read is the outermost
    // container, so it is not null.
    const Bytes atLimit = nestedBytes(format::kMaxNestingDepth, GetParam().maps);
    BinaryReaderImpl reader(atLimit, registry);
    EXPECT_FALSE(reader.read().isNull());

    // The first depth is one past the limit. The second lies far beyond it and must still end in a
    // FormatError rather than in a crash.
    for (const std::size_t depth : {format::kMaxNestingDepth + 1, std::size_t{100'000}}) {
        SCOPED_TRACE(depth);
        const Bytes deeper = nestedBytes(depth, GetParam().maps);
        BinaryReaderImpl tooDeep(deeper, registry);
        EXPECT_THROW(tooDeep.read(), FormatError);
    }
}

// The first frame is well-formed and the second is nested too deep, yet the whole load throws: the
// good first frame is not kept as a shorter result.
TEST_P(NestingLimit, FrameNestedTooDeepFailsTheLoadWithoutACut) {
    const Bytes image = testing::frame(testing::intKey(1), bytesOf({3, 1})) +
                        testing::frame(testing::intKey(2), nestedBytes(10'000, GetParam().maps));
    Keystore keystore(std::make_unique<ChangeNotifier>());
    EXPECT_THROW(FrameHelper().framesFromBytes(image, keystore, registry), FormatError);
}

INSTANTIATE_TEST_SUITE_P(Containers, NestingLimit,
                         ::testing::Values(NestingCase{"Lists", false}, NestingCase{"Maps", true}),
                         testing::caseName);

TEST(NestingLimitOnWrite, DeeperValueIsRefusedBeforeAnyByteIsWritten) {
    TypeRegistryImpl registry;
    BinaryWriterImpl writer(registry);
    // The writer must accept the deepest value that the reader accepts; writeFrame's returned
    // length must equal the bytes it produced.
    const Frame atLimit(Key(1), nestedValue(format::kMaxNestingDepth));
    const std::int64_t length = writer.writeFrame(atLimit);
    EXPECT_EQ(writer.toBytes().size(), static_cast<std::size_t>(length));

    BinaryWriterImpl refusing(registry);
    EXPECT_THROW(refusing.writeFrame(Frame(Key(1), nestedValue(format::kMaxNestingDepth + 1))),
                 ArvexError);
    // The list chain is exactly at the limit, but the map around it adds one more level, so this
    // frame is one level too deep.
    const MapRef inMap = Map::make({{"deep", nestedValue(format::kMaxNestingDepth)}});
    EXPECT_THROW(refusing.writeFrame(Frame(Key(2), inMap)), ArvexError);
}

// Typed lists are no level of their own, for the reader as for the writer: whatever the reader
// accepts is written back to the same bytes.
TEST(NestingLimitOnWrite, CountsTheLevelsThatTheReaderCounts) {
    const Bytes integerList = bytesOf({6}) + u32(1) + testing::float64(7);
    const Bytes boolList = bytesOf({8}) + u32(2) + bytesOf({1, 0});
    const Bytes stringList = bytesOf({9}) + u32(1) + u32(1) + bytesOf({'s'});
    // Each case holds bytes that read at the limit only if the typed list at the bottom is not
    // counted as a level.
    const struct {
        const char* name;
        Bytes value;
    } cases[] = {
        {"integer list in 256 lists", nestedBytes(format::kMaxNestingDepth, false, integerList)},
        {"boolean list in 256 maps", nestedBytes(format::kMaxNestingDepth, true, boolList)},
        {"text list in 255 lists in a map",
         nestedBytes(1, true, nestedBytes(format::kMaxNestingDepth - 1, false, stringList))},
    };
    TypeRegistryImpl registry;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BinaryReaderImpl reader(c.value, registry);
        const Value value = reader.read();
        BinaryWriterImpl writer(registry);
        writer.write(value);
        const auto written = writer.toBytes();
        // Byte-for-byte equality shows the round trip: the writer also skips typed lists when
        // counting levels, and otherwise it would throw at the limit.
        EXPECT_EQ(Bytes(written.begin(), written.end()), c.value);
    }
}

// Values built in memory may nest far deeper than the box file admits: their text and their
// destruction must not use the stack once per level.
TEST(DeeplyNestedValue, HasItsTextAndGoesWithoutRecursion) {
    constexpr std::size_t kDepth = 1'000'000;
    Value value = nestedValue(kDepth);
    const QString text = value.toString();
    // Each level adds one "[" and one "]" around the four characters of "null": at depth 1 the
    // text is "[null]", 2·1 + 4 = 6 characters.
    ASSERT_EQ(static_cast<std::size_t>(text.size()), 2 * kDepth + 4);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[[[")));
    EXPECT_TRUE(text.contains(QStringLiteral("[null]")));

    MapRef map = Map::make();
    Value inMaps = map;
    for (std::size_t level = 0; level < kDepth; ++level) {
        // The innermost map is keyed "leaf" and holds the empty map; every level above it is keyed
        // 1, which is why the text begins with "{1: {1: ".
        MapRef outer = Map::make({{level == 0 ? Value("leaf") : Value(1), inMaps}});
        inMaps = outer;
    }
    EXPECT_TRUE(inMaps.toString().startsWith(QStringLiteral("{1: {1: ")));
    // Dropping the last reference destroys each million-level chain; the test passes only if that
    // does not exhaust the stack.
    value = Value();
    inMaps = Value();
    SUCCEED();
}

}  // namespace
}  // namespace arvex
