#include "arvex/type_registry.h"
#include "backend/frame_helper.h"
#include "index/change_notifier.h"
#include "index/keystore.h"
#include "support/frame_bytes.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace arvex {
namespace {

using testing::Bytes;
using testing::operator+;
using testing::bytesOf;
using testing::frame;
using testing::intKey;
using testing::runTask;
using testing::stringKey;
using testing::u32;
using testing::utf8Bytes;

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

// The image is the file mapped for reading: every byte comes back, whether the file ends at a
// page boundary, just before or just after one, or takes many pages.
TEST_F(FrameIoTest, ReadsEveryByteOfAFile) {
    for (const qsizetype size : {qsizetype{1}, qsizetype{4095}, qsizetype{4096}, qsizetype{4097},
                                 qsizetype{300'000}, qsizetype{5 << 20} + 3}) {
        SCOPED_TRACE(size);
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < content.size(); ++i) {
            content[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
        }
        const FileImage image = runTask(helper.readFile(writeFile(content)));
        ASSERT_EQ(image.size(), static_cast<std::size_t>(size));
        const auto asByte = [](char c) { return static_cast<std::uint8_t>(c); };
        EXPECT_TRUE(std::ranges::equal(image.bytes(), content, {}, {}, asByte));
    }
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

// Loads through the mapped file stop where the in-memory reader stops, also where a frame or
// the file's end meets a page boundary of the mapping.
TEST_F(FrameIoTest, LoadOfTheMappedFileStopsAtItsFirstUnusableFrame) {
    const Bytes small = textFrame("a", 100);
    const Bytes page = textFrame("p", 4096);
    const Bytes next = textFrame("n", 200);
    Bytes flipped = small + next;
    flipped[small.size() + 50] ^= 0x10;
    struct Case {
        const char* name;
        Bytes content;
        std::int64_t result;
        std::size_t entries;
    };
    const Case cases[] = {
        {"an empty file", {}, -1, 0},
        {"one byte", bytesOf({0x0D}), 0, 0},
        {"three bytes", bytesOf({0x0D, 0x00, 0x00}), 0, 0},
        {"a length field alone", u32(100), 0, 0},
        {"a last frame without its checksum", small + prefix(next, next.size() - 4), 100, 1},
        {"a last frame one byte short", small + prefix(next, next.size() - 1), 100, 1},
        {"a bad checksum in the last frame", flipped, 100, 1},
        {"a frame that fills one page", page, -1, 1},
        {"a stray byte on the next page", page + bytesOf({0x01}), 4096, 1},
        {"a length field cut at the page boundary", page + prefix(next, 3), 4096, 1},
        {"a frame across the page boundary", textFrame("a", 4000) + next, -1, 2},
        {"a frame across the page boundary, one byte short",
         textFrame("a", 4000) + prefix(next, next.size() - 1), 4000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keystore loaded{std::make_unique<ChangeNotifier>()};
        const QString path = writeFile(toByteArray(c.content));
        EXPECT_EQ(runTask(helper.framesFromFile(path, loaded, registry)), c.result);
        EXPECT_EQ(loaded.length(), c.entries);
    }
}

// The image is unmapped once the load is over, and the file may change after it: loaded texts,
// shared short texts and lists must hold copies of their bytes, not views of the file.
TEST_F(FrameIoTest, LoadedValuesKeepTheirContentOnceTheFileIsUnmappedAndChanged) {
    const QString longText =
        QString(QStringLiteral("\u58f2\u4e0a\u304c\u4f38\u3073\u3066")).repeated(20);
    const QByteArray longUtf8 = longText.toUtf8();
    const Bytes longBytes(longUtf8.begin(), longUtf8.end());
    const auto text = [](const Bytes& bytes) {
        return u32(static_cast<std::uint32_t>(bytes.size())) + bytes;
    };
    // A general list of a short text, a long text, a byte list and a text list.
    const Bytes value = bytesOf({10}) + u32(4) + bytesOf({4}) + text(utf8Bytes("dry")) +
                        bytesOf({4}) + text(longBytes) + bytesOf({5}) + u32(3) +
                        bytesOf({7, 8, 9}) + bytesOf({9}) + u32(2) + text(utf8Bytes("ab")) +
                        text(longBytes);
    const Bytes content = frame(stringKey("key"), value);
    const QString path = writeFile(toByteArray(content));
    ASSERT_EQ(runTask(helper.framesFromFile(path, keystore, registry)), -1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(QByteArray(static_cast<qsizetype>(content.size()), 'Z')),
              static_cast<qint64>(content.size()));
    file.close();

    const FrameRef loaded = keystore.get(QStringLiteral("key"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->key().asString(), QStringLiteral("key"));
    const List& items = *loaded->value().asList();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].asString(), QStringLiteral("dry"));
    EXPECT_EQ(items[1].asString(), longText);
    const List& byteList = *items[2].asList();
    ASSERT_EQ(byteList.size(), 3u);
    EXPECT_EQ(byteList[2].asInt(), 9);
    const List& texts = *items[3].asList();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].asString(), QStringLiteral("ab"));
    EXPECT_EQ(texts[1].asString(), longText);
}

TEST_F(FrameIoTest, MissingFileFailsWithThePlatformsError) {
    const QString missing = directory.filePath(QStringLiteral("missing.arvex"));
    for (const bool throughLoad : {false, true}) {
        SCOPED_TRACE(throughLoad ? "framesFromFile" : "readFile");
        try {
            if (throughLoad) {
                runTask(helper.framesFromFile(missing, keystore, registry));
            } else {
                runTask(helper.readFile(missing));
            }
            ADD_FAILURE() << "nothing was thrown";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        }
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
