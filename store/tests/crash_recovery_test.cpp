// A process killed with SIGKILL at random moments while it puts, one put awaited at a time:
// the next open always succeeds and holds every acknowledged put with its value.

#include "support/killed_writer.h"

#include <gtest/gtest.h>

#include <random>

namespace arvex {
namespace {

using testing::WriterPlan;
using testing::WriterProcess;

// One key per put over few keys: the box rewrites its keys all the time, so the compaction
// rule fires every few dozen puts and kills land in compactions too.
constexpr WriterPlan kPlan{40, 1, false};
constexpr int kRounds = 30;

TEST(CrashRecovery, EveryAcknowledgedPutSurvivesAKillAtAnyMoment) {
    testing::checkKilledWriterRounds(
        kPlan, kRounds, [](WriterProcess& writer, int round, std::mt19937& random) {
            // Every fourth kill may land while the box is being opened and repaired.
            return round % 4 == 0
                       ? writer.killAfterStart(std::uniform_int_distribution(0, 600)(random))
                       : writer.killAfterOpen(std::uniform_int_distribution(0, 150)(random));
        });
}

}  // namespace
}  // namespace arvex
