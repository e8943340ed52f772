#include "backend/buffered_file_reader.h"
#include "arvex/arvex_error.h"
#include "io/random_access_file.h"
#include "support/file_fixtures.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace arvex {
namespace {

using testing::runTask;
using testing::writeFileBytes;

class BufferedFileReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content.resize(410'000);
        for (std::size_t i = 0; i < content.size(); ++i) {
            content[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
        }
        writeFileBytes(path, content);
        file = runTask(RandomAccessFile::open(path, RandomAccessFile::Mode::read));
    }
    void TearDown() override { runTask(file->close()); }

    const QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("box.arvex"));
    std::vector<std::uint8_t> content;
    std::unique_ptr<RandomAccessFile> file;
};

// Compaction steps over dead frames and takes a live one straight from the buffer when it is
// there, or awaits a load when it is not; either way it must get the file's bytes, in order,
// and never lose a position.
TEST_F(BufferedFileReaderTest, SkipsAndViewsGiveTheFileInOrder) {
    BufferedFileReader reader(*file);
    struct Step {
        std::size_t gap;
        std::size_t length;
    };
    // Small frames, frames across the end of a buffer load, one longer than the buffer, gaps
    // across a buffer's end, and gaps longer than the buffer before small and large frames.
    const Step steps[] = {{0, 400},    {13, 400},   {0, 63'000},  {100, 1'000},
                          {0, 90'000}, {7, 5},      {70'000, 10}, {1'000, 50},
                          {0, 20'000}, {64'001, 3}, {0, 30'000},  {63'999, 1'000}};
    std::size_t position = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(position);
        reader.skipBytes(step.gap);
        position += step.gap;
        ASSERT_EQ(reader.position(), static_cast<std::int64_t>(position));

        std::optional<std::span<const std::uint8_t>> view = reader.viewBuffered(step.length);
        if (!view) {
            EXPECT_EQ(reader.position(), static_cast<std::int64_t>(position));
            view = runTask(reader.viewBytes(step.length));
        }
        ASSERT_EQ(view->size(), step.length);
        EXPECT_TRUE(std::equal(view->begin(), view->end(), content.begin() + position));
        position += step.length;
        ASSERT_EQ(reader.position(), static_cast<std::int64_t>(position));
    }
    // 5,012 bytes are left behind the last step.
    ASSERT_EQ(content.size() - position, 5'012u);
    EXPECT_FALSE(reader.viewBuffered(10'000));
    EXPECT_THROW(runTask(reader.viewBytes(10'000)), ArvexError);
}

// A skip that ends at or past the end of the file is found by the view after it.
TEST_F(BufferedFileReaderTest, ViewAfterASkipToOrPastTheEndFails) {
    struct Case {
        std::size_t firstView;
        std::size_t gap;
    };
    const Case cases[] = {{0, 410'000}, {0, 410'001}, {100, 409'900}, {100, 500'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        file->setPosition(0);
        BufferedFileReader reader(*file);
        runTask(reader.viewBytes(c.firstView));
        reader.skipBytes(c.gap);
        EXPECT_EQ(reader.position(), static_cast<std::int64_t>(c.firstView + c.gap));
        EXPECT_THROW(runTask(reader.viewBytes(1)), ArvexError);
    }
}

}  // namespace
}  // namespace arvex
