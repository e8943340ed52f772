// A process killed with SIGKILL at random moments while it puts, one put awaited at a time:
// the next open always succeeds and holds every acknowledged put with its value.

#include "support/killed_writer.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace arvex {
namespace {

using testing::AcknowledgedModel;
using testing::runTask;
using testing::WriterPlan;
using testing::WriterProcess;

// One key per put over few keys: the box rewrites its keys all the time, so the compaction
// rule fires every few dozen puts and kills land in compactions too.
constexpr WriterPlan kPlan{40, 1, false};
constexpr int kRounds = 30;

// Runs only as the child of the test below.
TEST(CrashRecoveryChild, PutsUntilKilled) {
    const QString directory = qEnvironmentVariable(WriterProcess::kDirectoryVariable);
    if (directory.isEmpty()) {
        GTEST_SKIP() << "runs as the child of EveryAcknowledgedPutSurvivesAKillAtAnyMoment";
    }
    testing::runWriter(directory, kPlan,
                       qEnvironmentVariableIntValue(WriterProcess::kFirstBatchVariable));
}

TEST(CrashRecovery, EveryAcknowledgedPutSurvivesAKillAtAnyMoment) {
    const QTemporaryDir directory;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    AcknowledgedModel model(kPlan);
    int firstBatch = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        WriterProcess writer("CrashRecoveryChild.*", directory.path(), firstBatch);
        // Every fourth kill may land while the box is being opened and repaired.
        const std::vector<int> acknowledged =
            round % 4 == 0 ? writer.killAfterStart(std::uniform_int_distribution(0, 600)(random))
                           : writer.killAfterOpen(std::uniform_int_distribution(0, 150)(random));
        const int inFlight = acknowledged.empty() ? firstBatch : acknowledged.back() + 1;
        model.acknowledge(acknowledged, inFlight);

        ArvexImpl engine;
        engine.init(directory.path());
        std::shared_ptr<Box> box;
        ASSERT_NO_THROW(box = runTask(engine.openBox(QStringLiteral("box"))))
            << writer.output().toStdString();
        model.checkAndAdopt(*box);
        runTask(box->close());
        if (::testing::Test::HasFailure()) {
            FAIL() << writer.output().toStdString();
        }
        firstBatch = inFlight + 1;
    }
}

}  // namespace
}  // namespace arvex
