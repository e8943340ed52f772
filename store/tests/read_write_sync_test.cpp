#include "backend/read_write_sync.h"

#include "support/run_task.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace arvex {
namespace {

using Log = std::vector<std::string>;

// A task of `steps` awaited steps, each a real return to the event loop; with no steps it
// completes without ever suspending. With `fails` it throws after its steps.
QCoro::Task<int> recordedTask(Log* log, std::string name, int steps, bool fails, int result) {
    log->push_back(name + " begins");
    for (int step = 0; step < steps; ++step) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (fails) {
        throw std::runtime_error(name + " broke");
    }
    log->push_back(name + " ends");
    co_return result;
}

// Awaits a queued task as a caller does and records what the caller got.
QCoro::Task<> caller(Log* log, std::string name, QCoro::Task<int> task) {
    try {
        const int result = co_await std::move(task);
        log->push_back(name + " returned " + std::to_string(result));
    } catch (const std::runtime_error& error) {
        log->push_back(name + " failed: " + error.what());
    }
}

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks) {
    for (QCoro::Task<>& task : tasks) {
        co_await std::move(task);
    }
}

// A write task as the back end runs one: its turn taken when it is queued and held in its own
// frame until it ends.
QCoro::Task<int> inWriteTurn(ReadWriteSync& sync, std::function<QCoro::Task<int>()> task) {
    const ReadWriteSync::WriteTurn turn = sync.takeWriteTurn();
    co_await turn;
    co_return co_await task();
}

enum class Kind { write, readWrite };

struct QueuedTask {
    std::string name;
    Kind kind;
    int steps;
    bool fails = false;
};

// Queues every task at once, in order, then runs the event loop until all have ended.
Log runQueued(const std::vector<QueuedTask>& queued) {
    ReadWriteSync sync;
    Log log;
    std::vector<QCoro::Task<>> callers;
    int result = 0;
    for (const QueuedTask& task : queued) {
        auto factory = [&log, task, value = ++result] {
            return recordedTask(&log, task.name, task.steps, task.fails, value);
        };
        callers.push_back(caller(
            &log, task.name,
            task.kind == Kind::write ? inWriteTurn(sync, factory) : sync.syncReadWrite(factory)));
    }
    log.push_back("all queued");
    testing::runTask(awaitAll(std::move(callers)));
    return log;
}

TEST(ReadWriteSync, RunsTasksOneAtATimeInCallOrder) {
    // Earlier tasks take more steps, so any overlap would let a later one end first.
    const Log log = runQueued({
        {"A", Kind::write, 5},
        {"B", Kind::write, 2},
        {"C", Kind::readWrite, 3},
        {"D", Kind::write, 1},
        {"E", Kind::readWrite, 1},
        // These two complete without suspending: each caller still sees its result (a box
        // commits or rolls back its batch) before the next task starts.
        {"F", Kind::readWrite, 0},
        {"G", Kind::write, 0},
    });
    EXPECT_EQ(log, (Log{
                       "A begins", "all queued", "A ends",       "A returned 1",  //
                       "B begins", "B ends",     "B returned 2",                  //
                       "C begins", "C ends",     "C returned 3",                  //
                       "D begins", "D ends",     "D returned 4",                  //
                       "E begins", "E ends",     "E returned 5",                  //
                       "F begins", "F ends",     "F returned 6",                  //
                       "G begins", "G ends",     "G returned 7",
                   }));
}

TEST(ReadWriteSync, QueuedTasksReturnToTheCallerBeforeTheyEnd) {
    // The first task starts at once; the caller regains control at its first awaited step,
    // and the second task waits its turn instead of starting alongside.
    const Log log = runQueued({{"A", Kind::write, 1}, {"B", Kind::write, 1}});
    EXPECT_EQ(log, (Log{"A begins", "all queued", "A ends", "A returned 1", "B begins", "B ends",
                        "B returned 2"}));
}

TEST(ReadWriteSync, FailedTaskPassesItsErrorAndDoesNotBlockTheNext) {
    for (const Kind failingKind : {Kind::write, Kind::readWrite}) {
        // With no steps the task fails before it ever suspends.
        for (const int steps : {0, 2}) {
            const Log log = runQueued({
                {"P", Kind::write, 1},
                {"A", failingKind, steps, true},
                {"B", Kind::write, 1},
                {"C", Kind::readWrite, 1},
            });
            EXPECT_EQ(log, (Log{"P begins", "all queued", "P ends", "P returned 1", "A begins",
                                "A failed: A broke", "B begins", "B ends", "B returned 3",
                                "C begins", "C ends", "C returned 4"}))
                << "failing kind " << static_cast<int>(failingKind) << ", steps " << steps;
        }
    }
}

}  // namespace
}  // namespace arvex
