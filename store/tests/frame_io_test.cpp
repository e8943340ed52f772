#include "arvex/type_registry.h"
#include "backend/frame_helper.h"
#include "index/change_notifier.h"
#include "index/keystore.h"
#include "support/failing_allocation.h"
#include "support/frame_bytes.h"
#include "support/run_task.h"
#include "support/shrinking_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace arvex {
namespace {

using testing::Bytes;
using testing::operator+;
using testing::bytesOf;
using testing::float64;
using testing::frame;
using testing::intKey;
using testing::runTask;
using testing::ShrinkingFile;
using testing::stringKey;
using testing::u32;
using testing::utf8Bytes;
using testing::withChecksum;

QByteArray toByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

class FrameIoTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(directory.isValid()); }

    QString writeFile(const QByteArray& content) {
        const QString path = directory.filePath(QStringLiteral("box.arvex"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    QTemporaryDir directory;
    TypeRegistryImpl registry;
    Keystore keystore{std::make_unique<ChangeNotifier>()};
    FrameIoHelper helper;
};

TEST_F(FrameIoTest, LoadsTheFileUpToItsFirstUnusableFrame) {
    const Bytes good = frame(stringKey("a"), bytesOf({3, 1})) + frame(intKey(2), bytesOf({0}));
    const QString path = writeFile(toByteArray(good + bytesOf({0x0D, 0x00})));
    EXPECT_EQ(runTask(helper.framesFromFile(path, keystore, registry)),
              static_cast<std::int64_t>(good.size()));
    EXPECT_EQ(keystore.length(), 2u);
    ASSERT_NE(keystore.get(2), nullptr);
    EXPECT_EQ(keystore.get(2)->offset(), 13);
}

TEST_F(FrameIoTest, EmptyFileIsABoxWithoutEntries) {
    const QString path = writeFile({});
    EXPECT_EQ(runTask(helper.framesFromFile(path, keystore, registry)), -1);
    EXPECT_EQ(keystore.length(), 0u);
}

// A frame of `length` bytes in all: the text key `key` and a text of 'x's.
Bytes textFrame(std::string_view key, std::size_t length) {
    const std::size_t textBytes = length - 4 - (2 + key.size()) - 5 - 4;
    return frame(stringKey(key),
                 bytesOf({4}) + u32(static_cast<std::uint32_t>(textBytes)) + Bytes(textBytes, 'x'));
}

Bytes prefix(const Bytes& bytes, std::size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// A frame of the text key `key` and a byte, integer, double or boolean list (`typeId` 5 to 8)
// of `count` elements stored as `elements`.
Bytes packedListFrame(std::string_view key, int typeId, std::size_t count, const Bytes& elements) {
    return frame(stringKey(key),
                 bytesOf({typeId}) + u32(static_cast<std::uint32_t>(count)) + elements);
}

// A byte list of `count` elements in a frame of the text key `key`.
Bytes byteListFrame(std::string_view key, std::size_t count) {
    Bytes elements(count);
    for (std::size_t i = 0; i < count; ++i) {
        elements[i] = static_cast<std::uint8_t>(i * 7);
    }
    return packedListFrame(key, 5, count, elements);
}

constexpr std::size_t kBuffer = FrameIoHelper::kLoadBufferBytes;

// Loads through the file's buffer stop where the in-memory reader stops, also where a frame or
// the file's end meets the end of the buffer, and for frames longer than the buffer.
TEST_F(FrameIoTest, LoadOfTheFileStopsAtItsFirstUnusableFrame) {
    const Bytes small = textFrame("a", 100);
    const Bytes filling = textFrame("f", kBuffer);
    const Bytes next = textFrame("n", 200);
    const Bytes longer = textFrame("l", 2 * kBuffer + 5000);
    const Bytes bytes = byteListFrame("b", 2 * kBuffer);
    Bytes flipped = small + next;
    flipped[small.size() + 50] ^= 0x10;
    Bytes flippedList = small + bytes + next;
    flippedList[small.size() + kBuffer] ^= 0x10;
    // The same list with 3 bytes between its elements and its checksum, which the checksum
    // covers: read as any other frame.
    Bytes spare = prefix(bytes, bytes.size() - 4) + bytesOf({1, 2, 3});
    spare[0] += 3;
    spare = withChecksum(spare);
    struct Case {
        const char* name;
        Bytes content;
        std::int64_t result;
        std::size_t entries;
    };
    const auto at = [](std::size_t position) { return static_cast<std::int64_t>(position); };
    const Case cases[] = {
        {"an empty file", {}, -1, 0},
        {"one byte", bytesOf({0x0D}), 0, 0},
        {"three bytes", bytesOf({0x0D, 0x00, 0x00}), 0, 0},
        {"a length field alone", u32(100), 0, 0},
        {"a length field of 4 GiB in a short file", u32(0xFFFFFFFF) + Bytes(100, 'x'), 0, 0},
        {"a last frame without its checksum", small + prefix(next, next.size() - 4), 100, 1},
        {"a last frame one byte short", small + prefix(next, next.size() - 1), 100, 1},
        {"a bad checksum in the last frame", flipped, 100, 1},
        {"a frame that fills the buffer", filling, -1, 1},
        {"a stray byte behind the buffer", filling + bytesOf({0x01}), at(kBuffer), 1},
        {"a length field cut at the end of the buffer", filling + prefix(next, 3), at(kBuffer), 1},
        {"a frame across the end of the buffer", textFrame("a", kBuffer - 100) + next, -1, 2},
        {"a frame across the end of the buffer, one byte short",
         textFrame("a", kBuffer - 100) + prefix(next, next.size() - 1), at(kBuffer - 100), 1},
        {"a frame longer than the buffer, between two others", small + longer + next, -1, 3},
        {"a frame longer than the buffer, one byte short",
         small + prefix(longer, longer.size() - 1), 100, 1},
        {"a byte list longer than the buffer, between two others", small + bytes + next, -1, 3},
        {"a byte list longer than the buffer, one byte short",
         small + prefix(bytes, bytes.size() - 1), 100, 1},
        {"a byte list longer than the buffer without its checksum",
         small + prefix(bytes, bytes.size() - 4), 100, 1},
        {"a bad checksum in a byte list longer than the buffer", flippedList, 100, 1},
        {"a byte list longer than the buffer, with spare bytes", small + spare + next, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore loaded{std::make_unique<ChangeNotifier>()};
        const QString path = writeFile(toByteArray(c.content));
        EXPECT_EQ(runTask(helper.framesFromFile(path, loaded, registry)), c.result);
        EXPECT_EQ(loaded.length(), c.entries);
    }
}

// A file that another program cuts short while it loads is read as the shorter file: the load
// stops at the frame that the cut left incomplete, or reads to the end when the cut falls
// between frames. Bytes read before the cut stay read.
TEST_F(FrameIoTest, FileCutShortDuringTheLoadIsReadAsTheShorterFile) {
    constexpr std::size_t kFrameBytes = 1000;
    constexpr std::size_t kFrames = 3 * kBuffer / kFrameBytes;
    Bytes content;
    for (std::size_t i = 0; i < kFrames; ++i) {
        const Bytes next = textFrame("k" + std::to_string(i), kFrameBytes);
        content.insert(content.end(), next.begin(), next.end());
    }
    // Frames that the first buffer holds whole, the first read being a whole buffer.
    constexpr std::size_t kFramesInFirstBuffer = kBuffer / kFrameBytes;
    struct Case {
        const char* name;
        std::size_t cutTo;
        std::int64_t result;
        std::size_t entries;
    };
    const Case cases[] = {
        {"cut inside a frame behind the first buffer", 2 * kBuffer + 10,
         static_cast<std::int64_t>(2 * kBuffer / kFrameBytes * kFrameBytes),
         2 * kBuffer / kFrameBytes},
        {"cut between two frames behind the first buffer", 1500 * kFrameBytes, -1, 1500},
        {"cut inside the first buffer, which was read before", kBuffer / 2,
         static_cast<std::int64_t>(kFramesInFirstBuffer * kFrameBytes), kFramesInFirstBuffer},
        {"cut to nothing", 0, static_cast<std::int64_t>(kFramesInFirstBuffer * kFrameBytes),
         kFramesInFirstBuffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore loaded{std::make_unique<ChangeNotifier>()};
        const QString path = writeFile(toByteArray(content));
        const ShrinkingFile shrinking(path, static_cast<std::int64_t>(c.cutTo));
        EXPECT_EQ(runTask(helper.framesFromFile(path, loaded, registry)), c.result);
        EXPECT_TRUE(shrinking.shrunk());
        EXPECT_EQ(loaded.length(), c.entries);
        const FrameRef last =
            loaded.get(QString::fromStdString("k" + std::to_string(c.entries - 1)));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->offset(), static_cast<std::int64_t>((c.entries - 1) * kFrameBytes));
    }
}

// The load's buffer is refilled, and replaced by a longer one for a frame longer than it, while
// the values read from it stay in the index, and the file may change after the load: loaded
// texts, shared short texts, shared map keys and lists must hold copies of their bytes, not
// views of the buffer. A value read again after the buffer was replaced is read afresh.
TEST_F(FrameIoTest, LoadedValuesKeepTheirContentOnceTheBufferIsRefilledAndTheFileChanged) {
    const QString longText =
        QString(QStringLiteral("\u58f2\u4e0a\u304c\u4f38\u3073\u3066")).repeated(20);
    const QByteArray longUtf8 = longText.toUtf8();
    const Bytes longBytes(longUtf8.begin(), longUtf8.end());
    const auto text = [](const Bytes& bytes) {
        return u32(static_cast<std::uint32_t>(bytes.size())) + bytes;
    };
    // A general list of a short text, a long text, a byte list, a text list and a map.
    const Bytes value = bytesOf({10}) + u32(5) + bytesOf({4}) + text(utf8Bytes("dry")) +
                        bytesOf({4}) + text(longBytes) + bytesOf({5}) + u32(3) +
                        bytesOf({7, 8, 9}) + bytesOf({9}) + u32(2) + text(utf8Bytes("ab")) +
                        text(longBytes) + bytesOf({11}) + u32(2) + bytesOf({4}) +
                        text(utf8Bytes("tone")) + bytesOf({4}) + text(utf8Bytes("dry")) +
                        bytesOf({4}) + text(utf8Bytes("gm")) + bytesOf({2}) + float64(0.5);
    const Bytes content = frame(stringKey("key"), value) + textFrame("long", 2 * kBuffer) +
                          frame(stringKey("again"), value);
    const QString path = writeFile(toByteArray(content));
    ASSERT_EQ(runTask(helper.framesFromFile(path, keystore, registry)), -1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(QByteArray(static_cast<qsizetype>(content.size()), 'Z')),
              static_cast<qint64>(content.size()));
    file.close();

    for (const QString& key : {QStringLiteral("key"), QStringLiteral("again")}) {
        SCOPED_TRACE(key.toStdString());
        const FrameRef loaded = keystore.get(key);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->key().asString(), key);
        const List& items = *loaded->value().asList();
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0].asString(), QStringLiteral("dry"));
        EXPECT_EQ(items[1].asString(), longText);
        const List& byteList = *items[2].asList();
        ASSERT_EQ(byteList.size(), 3u);
        EXPECT_EQ(byteList[2].asInt(), 9);
        const List& texts = *items[3].asList();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].asString(), QStringLiteral("ab"));
        EXPECT_EQ(texts[1].asString(), longText);
        const Map& map = *items[4].asMap();
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(*map.find("tone"), Value("dry"));
        EXPECT_EQ(*map.find("gm"), Value(0.5));
    }
}

// A frame longer than the buffer that holds one byte, integer, double or boolean list is read
// straight into the list's elements: the load takes the list's bytes and little more, where a
// buffer of the frame's length would double them.
TEST_F(FrameIoTest, ListLongerThanTheBufferTakesItsOwnBytesAndLittleMore) {
    constexpr std::size_t kBytes = 3 * kBuffer;
    constexpr std::size_t kFloat64s = kBytes / 8;
    Bytes byteElements(kBytes);
    Bytes flagElements(kBytes);
    Bytes integerElements;
    Bytes doubleElements;
    for (std::size_t i = 0; i < kBytes; ++i) {
        byteElements[i] = static_cast<std::uint8_t>(i * 7);
        flagElements[i] = static_cast<std::uint8_t>(i % 3);
    }
    for (std::size_t i = 0; i < kFloat64s; ++i) {
        // Stored integers come back cut towards zero.
        const Bytes integer = float64(i % 2 == 0 ? static_cast<double>(i) + 0.9 : -2.9);
        const Bytes number = float64(static_cast<double>(i) / 3);
        integerElements.insert(integerElements.end(), integer.begin(), integer.end());
        doubleElements.insert(doubleElements.end(), number.begin(), number.end());
    }
    struct Case {
        const char* name;
        Bytes content;
        ElementType type;
        std::size_t count;
        Value first;
        Value last;
    };
    const Case cases[] = {
        {"bytes", packedListFrame("l", 5, kBytes, byteElements), ElementType::byte, kBytes, 0,
         static_cast<std::uint8_t>((kBytes - 1) * 7)},
        {"integers", packedListFrame("l", 6, kFloat64s, integerElements), ElementType::integer,
         kFloat64s, 0, -2},
        {"doubles", packedListFrame("l", 7, kFloat64s, doubleElements), ElementType::floating,
         kFloat64s, 0.0, static_cast<double>(kFloat64s - 1) / 3},
        {"booleans", packedListFrame("l", 8, kBytes, flagElements), ElementType::boolean, kBytes,
         false, (kBytes - 1) % 3 != 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore loaded{std::make_unique<ChangeNotifier>()};
        const QString path = writeFile(toByteArray(c.content + frame(intKey(1), bytesOf({0}))));
        std::size_t allocated = 0;
        {
            const testing::AllocatedBytes counted;
            EXPECT_EQ(runTask(helper.framesFromFile(path, loaded, registry)), -1);
            allocated = counted.total();
        }
        // A quarter more than the list for what else the load makes, beside the buffer that
        // every load reads through.
        EXPECT_LE(allocated, c.content.size() * 5 / 4 + kBuffer);
        ASSERT_EQ(loaded.length(), 2u);
        const FrameRef list = loaded.get(QStringLiteral("l"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->length(), static_cast<std::int64_t>(c.content.size()));
        EXPECT_EQ(list->offset(), 0);
        EXPECT_EQ(loaded.get(1)->offset(), static_cast<std::int64_t>(c.content.size()));
        const List& elements = *list->value().asList();
        EXPECT_EQ(elements.elementType(), c.type);
        ASSERT_EQ(elements.size(), c.count);
        EXPECT_EQ(elements[0], c.first);
        EXPECT_EQ(elements[c.count - 1], c.last);
    }

    // A number that no integer stands for, in a frame whose checksum matches, fails the load.
    Bytes notANumber = integerElements;
    const Bytes nan = float64(std::numeric_limits<double>::quiet_NaN());
    std::copy(nan.begin(), nan.end(), notANumber.end() - 8);
    const QString path = writeFile(toByteArray(packedListFrame("l", 6, kFloat64s, notANumber)));
    Keystore failed{std::make_unique<ChangeNotifier>()};
    EXPECT_THROW(runTask(helper.framesFromFile(path, failed, registry)), std::domain_error);
}

TEST_F(FrameIoTest, MissingFileFailsWithThePlatformsError) {
    const QString missing = directory.filePath(QStringLiteral("missing.arvex"));
    try {
        runTask(helper.framesFromFile(missing, keystore, registry));
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST_F(FrameIoTest, LoadReturnsToTheEventLoopWhileTheFileIsRead) {
    const QString path = writeFile(toByteArray(frame(stringKey("a"), bytesOf({0}))));
    // The timer can only fire once the load has handed the loop back, before the frames are in.
    std::optional<std::size_t> entriesWhenTimerFired;
    QTimer::singleShot(0, [&] { entriesWhenTimerFired = keystore.length(); });
    auto task = helper.framesFromFile(path, keystore, registry);
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(runTask(std::move(task)), -1);
    EXPECT_EQ(entriesWhenTimerFired, 0u);
    EXPECT_EQ(keystore.length(), 1u);
}

}  // namespace
}  // namespace arvex
