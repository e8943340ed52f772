/*
 * Checks how FrameHelper::framesFromBytes rebuilds a Keystore from a box image, and where it stops
 * reading. A frame that is too short, has an impossible length or fails its checksum ends the
 * read. The call then returns that frame's offset and keeps the frames before it, loading none
 * after it. A return of -1 means every byte was read. A frame whose checksum matches but whose key
 * or value cannot be decoded throws instead. Other tests check the offset and length each frame
 * records, that the last frame of a key wins, and that tombstones remove keys without change
 * events.
 */
#include "arvex/arvex_error.h"
#include "arvex/type_registry.h"
#include "backend/frame_helper.h"
#include "index/change_notifier.h"
#include "index/keystore.h"
#include "support/frame_bytes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace arvex {
namespace {

using testing::Bytes;
using testing::operator+;
using testing::bytesOf;
using testing::frame;
using testing::intKey;
using testing::sizeOf;
using testing::stringKey;
using testing::u32;
using testing::withChecksum;

// "a" -> true, as stored.
const Bytes kFrameA =
    bytesOf({0x0D, 0x00, 0x00, 0x00, 0x01, 0x01, 0x61, 0x03, 0x01, 0x6E, 0x7F, 0xA5, 0x87});
// 1 -> null and "b" -> false.
const Bytes kFrameOne = frame(intKey(1), bytesOf({0}));
const Bytes kFrameB = frame(stringKey("b"), bytesOf({3, 0}));

// Takes the bytes by value and XORs bit 4 of one byte, so the shared constants stay intact and
// exactly one bit differs.
Bytes withBitFlipped(Bytes bytes, std::size_t position) {
    bytes[position] ^= 0x10;
    return bytes;
}

// Gives each test a fresh registry and an empty keystore; load passes on framesFromBytes' result,
// which is -1 or the offset where reading stopped.
class RecoveryTest : public ::testing::Test {
  protected:
    std::int64_t load(const Bytes& image) {
        return FrameHelper().framesFromBytes(image, keystore, registry);
    }

    TypeRegistryImpl registry;
    Keystore keystore{std::make_unique<ChangeNotifier>()};
};

TEST_F(RecoveryTest, ReadingStopsAtTheFirstUnusableFrame) {
    const Bytes twoFrames = kFrameA + kFrameOne;
    // A frame whose length field counts one byte more than the image holds.
    const Bytes keyAndValue = stringKey("c") + bytesOf({0});
    // Counts the four length bytes, the key and value and the four checksum bytes, plus one, so
    // the declared frame runs one byte past the image's end.
    const Bytes overlong =
        withChecksum(u32(static_cast<std::uint32_t>(4 + keyAndValue.size() + 4 + 1)) + keyAndValue);
    // Each case gives an image, the expected return and the keys that must be loaded. A length
    // field of 7 is cut here, while one of 8 with a good checksum throws in
    // DecodingErrorsInAGoodFrameAreThrownNotCut. After a bad length in mid-file, the intact
    // kFrameB behind it is not found.
    const struct {
        const char* name;
        Bytes image;
        std::int64_t expected;
        std::vector<Key> loadedKeys;
    } cases[] = {
        {"empty image", {}, -1, {}},
        {"one byte", bytesOf({0x0D}), 0, {}},
        {"two bytes", bytesOf({0x0D, 0x00}), 0, {}},
        {"three bytes", bytesOf({0x0D, 0x00, 0x00}), 0, {}},
        {"good frames", twoFrames, -1, {"a", 1}},
        {"two stray bytes", twoFrames + bytesOf({0x0D, 0x00}), sizeOf(twoFrames), {"a", 1}},
        // By the frame layout of docs/box-format.md: byte 6 of kFrameOne lies in its key, the
        // last byte of kFrameB in its checksum.
        {"flipped bit", kFrameA + withBitFlipped(kFrameOne, 6) + kFrameB, sizeOf(kFrameA), {"a"}},
        {"flipped checksum bit",
         kFrameA + withBitFlipped(kFrameB, kFrameB.size() - 1),
         sizeOf(kFrameA),
         {"a"}},
        {"length field 7", kFrameA + withChecksum(u32(7)) + kFrameB, sizeOf(kFrameA), {"a"}},
        {"length field 0", kFrameA + u32(0) + kFrameB, sizeOf(kFrameA), {"a"}},
        {"length past the end", kFrameA + overlong, sizeOf(kFrameA), {"a"}},
        {"length past the end, mid-file",
         twoFrames + u32(0xFFFFFFFF) + kFrameB,
         sizeOf(twoFrames),
         {"a", 1}},
    };
    // Each case loads into its own keystore, so keys left by one case cannot satisfy the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy holds exactly the image's bytes, so that a read past its end is caught.
        const Bytes image = c.image;
        Keystore loaded(std::make_unique<ChangeNotifier>());
        EXPECT_EQ(FrameHelper().framesFromBytes(image, loaded, registry), c.expected);
        // Together with the lookups below, this shows exactly the listed keys were loaded: for
        // "flipped bit" only "a", though kFrameB after the damaged frame is intact.
        EXPECT_EQ(loaded.length(), c.loadedKeys.size());
        for (const Key& key : c.loadedKeys) {
            EXPECT_NE(loaded.get(key), nullptr) << key.toString().toStdString();
        }
    }
}

TEST_F(RecoveryTest, SpareBytesCoveredByTheChecksumAreSkipped) {
    // Three bytes follow the value inside the frame's length and checksum. The loader steps over
    // them and counts them in the frame length, 4 + 3 + 5 + 4 = 16, so kFrameB is found at offset
    // 16.
    const Bytes image = frame(stringKey("s"), bytesOf({3, 1, 0xAA, 0xBB, 0xCC})) + kFrameB;
    EXPECT_EQ(load(image), -1);
    ASSERT_NE(keystore.get("s"), nullptr);
    EXPECT_EQ(*keystore.get("s"), Frame("s", true, 4 + 3 + 5 + 4));
    EXPECT_EQ(keystore.get("b")->offset(), 16);
}

// A frame with no value is a tombstone. Here k starts at 13, where "a" ends, and k's null value is
// a live entry, not a deletion.
TEST_F(RecoveryTest, FramesCarryTheirFileOffsetAndLength) {
    const Bytes tombstone = frame(intKey(7));
    EXPECT_EQ(load(kFrameA + frame(stringKey("k"), bytesOf({0})) + tombstone), -1);
    const FrameRef a = keystore.get("a");
    const FrameRef k = keystore.get("k");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(a->offset(), 0);
    EXPECT_EQ(a->length(), 13);
    EXPECT_EQ(k->offset(), 13);
    EXPECT_EQ(k->length(), 12);
    EXPECT_TRUE(k->value().isNull());
    EXPECT_FALSE(k->deleted());
}

TEST_F(RecoveryTest, LastFrameOfAKeyWinsWithoutChangeEvents) {
    int events = 0;
    const auto subscription = keystore.changeNotifier().watch([&](const BoxEvent&) { ++events; });
    const auto value = [](int number) { return bytesOf({1}) + testing::float64(number); };
    EXPECT_EQ(load(frame(intKey(5), value(1)) + frame(intKey(5), value(2)) +
                   frame(intKey(5), value(3)) + kFrameA + frame(stringKey("a"))),
              -1);
    // Delivers any queued notifications, so a count of zero means none were sent, not merely that
    // none had arrived yet.
    QCoreApplication::processEvents();

    ASSERT_NE(keystore.get(5), nullptr);
    EXPECT_EQ(keystore.get(5)->value(), Value(3));
    EXPECT_EQ(keystore.get("a"), nullptr);
    EXPECT_EQ(keystore.length(), 1u);
    // Two frames of 5 replaced, one of "a" removed.
    EXPECT_EQ(keystore.deletedEntries(), 3);
    EXPECT_EQ(events, 0);
}

// The tombstone removes the entry loaded before it and counts as one deleted entry.
TEST_F(RecoveryTest, TombstoneAfterItsKeyLeavesTheKeyAbsent) {
    EXPECT_EQ(load(kFrameA + frame(stringKey("a"))), -1);
    EXPECT_EQ(keystore.get("a"), nullptr);
    EXPECT_EQ(keystore.length(), 0u);
    EXPECT_EQ(keystore.deletedEntries(), 1);
}

TEST_F(RecoveryTest, DecodingErrorsInAGoodFrameAreThrownNotCut) {
    // Each bad frame passes the frame checks and its checksum, so its decoding failure is thrown
    // rather than treated as damage to cut. The two catch blocks cover the types these messages
    // come with; any other type fails the test.
    const struct {
        const char* name;
        Bytes badFrame;
        std::string message;
    } cases[] = {
        {"length field 8 with a matching checksum", withChecksum(u32(8)),
         "Not enough bytes available."},
        {"key type byte 2", frame(bytesOf({2}) + u32(0), bytesOf({0})),
         "ArvexError: Unsupported key type. Frame might be corrupted."},
        {"value type byte 13", frame(stringKey("x"), bytesOf({13})),
         "ArvexError: Cannot read, unknown typeId: 13. Did you forget to register an adapter?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore loaded(std::make_unique<ChangeNotifier>());
        try {
            FrameHelper().framesFromBytes(kFrameA + c.badFrame + kFrameB, loaded, registry);
            ADD_FAILURE() << "nothing was thrown";
        } catch (const std::range_error& error) {
            EXPECT_EQ(error.what(), c.message);
        } catch (const ArvexError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // The frames before the failing one stay loaded.
        EXPECT_NE(loaded.get("a"), nullptr);
        // Loading ends at the throw, so kFrameB behind the bad frame never reaches the keystore.
        EXPECT_EQ(loaded.get("b"), nullptr);
    }
}

}  // namespace
}  // namespace arvex
