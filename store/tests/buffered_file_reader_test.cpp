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
#include <optional>
#include <span>
#include <vector>

namespace arvex {
namespace {

using testing::runTask;
using testing::writeFileBytes;

// Compaction takes a frame straight from the buffer when it is there and awaits a load when it
// is not; either way it must get the file's bytes, in order, and never lose a position.
TEST(BufferedFileReader, BufferedAndLoadedStepsGiveTheFileInOrder) {
    std::vector<std::uint8_t> content(200'000);
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<std::uint8_t>(i * 31 + (i >> 9));
    }
    const QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("box.arvex"));
    writeFileBytes(path, content);
    auto file = runTask(RandomAccessFile::open(path, RandomAccessFile::Mode::read));
    BufferedFileReader reader(*file);

    struct Step {
        std::size_t gap;
        std::size_t length;
    };
    // Small frames, frames across the end of a buffer load, and one longer than the buffer.
    const Step steps[] = {{0, 400},    {13, 400}, {0, 63'000}, {100, 1'000},
                          {0, 90'000}, {7, 5},    {0, 40'000}};
    std::size_t position = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(position);
        const bool gapBuffered = reader.skipBuffered(step.gap);
        if (!gapBuffered) {
            EXPECT_EQ(reader.position(), static_cast<std::int64_t>(position));
            runTask(reader.skipBytes(step.gap));
        }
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
    // 5,075 bytes are left behind the last step.
    EXPECT_FALSE(reader.viewBuffered(10'000));
    EXPECT_THROW(runTask(reader.viewBytes(10'000)), ArvexError);
    runTask(file->close());
}

}  // namespace
}  // namespace arvex
