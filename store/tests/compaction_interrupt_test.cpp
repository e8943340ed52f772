// A compaction stopped at any of its steps loses no entry: each state that an interrupted
// compaction can leave on disk opens with every entry, and so does a box whose writer was
// killed at random moments of a loop of writes and compactions.

#include "support/backend_fixture.h"
#include "support/killed_writer.h"
#include "support/named_case.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>

namespace arvex {
namespace {

using testing::BackendTest;
using testing::Bytes;
using testing::entry;
using testing::LoadedBox;
using testing::readFileBytes;
using testing::runTask;
using testing::tombstone;
using testing::writeFileBytes;
using testing::WriterPlan;
using testing::WriterProcess;

// The box file and the compaction output as an interrupted compaction leaves them, given the
// box file before the compaction and the complete output; none is a missing file.
using Content = std::optional<Bytes> (*)(const Bytes& old, const Bytes& output);

struct InterruptedState : testing::NamedCase {
    Content boxFile;
    Content output;
    bool boxFileIsOld;  // else the complete output, which the open keeps or promotes
};

std::optional<Bytes> none(const Bytes&, const Bytes&) {
    return std::nullopt;
}
std::optional<Bytes> oldFile(const Bytes& old, const Bytes&) {
    return old;
}
std::optional<Bytes> completeOutput(const Bytes&, const Bytes& output) {
    return output;
}

const InterruptedState kStates[] = {
    {"OutputOpenedButEmpty", oldFile,
     [](const Bytes&, const Bytes&) { return std::optional<Bytes>(Bytes()); }, true},
    {"OutputPartlyWritten", oldFile,
     [](const Bytes&, const Bytes& output) {
         const auto half = static_cast<std::ptrdiff_t>(output.size() / 2);
         return std::optional<Bytes>(Bytes(output.begin(), output.begin() + half));
     },
     true},
    {"OutputShortOfItsLastByte", oldFile,
     [](const Bytes&, const Bytes& output) {
         return std::optional<Bytes>(Bytes(output.begin(), output.end() - 1));
     },
     true},
    {"OutputCompleteBeforeTheRename", oldFile, completeOutput, true},
    {"RenamedBeforeTheReopen", completeOutput, none, false},
    {"OnlyTheOutputLeft", none, completeOutput, false},
};

class CompactionInterruptTest : public BackendTest,
                                public ::testing::WithParamInterface<InterruptedState> {
  protected:
    // Entries with superseded frames and a tombstone, so that compaction drops frames.
    std::vector<FrameRef> frames() const {
        return {entry("a", "first"),  entry(1, 1.5),    entry("b", "old"),
                entry("a", "second"), tombstone(1),     entry("c", Value()),
                entry("b", "new"),    entry(2, "kept"), entry("a", "last")};
    }

    static std::map<QString, QString> entriesOf(const LoadedBox& box) {
        std::map<QString, QString> entries;
        for (const FrameRef& frame : box.frames()) {
            entries[frame->key().toString()] = frame->value().toString();
        }
        return entries;
    }
};

TEST_P(CompactionInterruptTest, NextOpenLosesNoEntry) {
    const InterruptedState& state = GetParam();
    writeBoxFile(frames());
    const Bytes old = readFileBytes(boxFile());
    // The complete output, as a finished compaction writes it.
    LoadedBox before = openAndLoad();
    const std::map<QString, QString> expected = entriesOf(before);
    runTask(before.backend->compact(before.framesToKeep()));
    runTask(before.backend->close());
    const Bytes output = readFileBytes(boxFile());
    ASSERT_LT(output.size(), old.size());

    QFile::remove(boxFile());
    if (const std::optional<Bytes> bytes = state.boxFile(old, output)) {
        writeFileBytes(boxFile(), *bytes);
    }
    if (const std::optional<Bytes> bytes = state.output(old, output)) {
        writeFileBytes(outputFile(), *bytes);
    }

    const LoadedBox reopened = openAndLoad();
    EXPECT_EQ(entriesOf(reopened), expected);
    EXPECT_FALSE(QFile::exists(outputFile()));
    EXPECT_EQ(readFileBytes(boxFile()), state.boxFileIsOld ? old : output);
    runTask(reopened.backend->close());
}

INSTANTIATE_TEST_SUITE_P(States, CompactionInterruptTest, ::testing::ValuesIn(kStates),
                         testing::caseName);

// Many keys rewritten in large batches, each batch followed by a compaction: most of the
// writer's time goes to compactions, so most kills land in one of their steps.
constexpr WriterPlan kPlan{300, 100, true};
constexpr int kRounds = 20;

TEST(CompactionInterrupt, KilledDuringCompactionsLosesNoEntry) {
    testing::checkKilledWriterRounds(
        kPlan, kRounds, [](WriterProcess& writer, int, std::mt19937& random) {
            return writer.killAfterOpen(std::uniform_int_distribution(0, 200)(random));
        });
}

}  // namespace
}  // namespace arvex
