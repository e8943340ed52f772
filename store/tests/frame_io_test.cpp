#include "arvex/type_registry.h"
#include "format/frame_helper.h"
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

// Images from 2 MiB on lie in memory of their own; both kinds give the file back byte for byte.
TEST_F(FrameIoTest, ReadsEveryByteOfALargeFile) {
    constexpr qsizetype kMiB = qsizetype{1} << 20;
    for (const qsizetype size :
         {qsizetype{1}, qsizetype{300'000}, 2 * kMiB - 1, 2 * kMiB, 5 * kMiB + 3}) {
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
