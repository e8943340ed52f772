#include "io/quick_call.h"
#include "support/run_task.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace arvex {
namespace {

using testing::runTask;

struct CallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(QuickCall, RunsAtOnceOnTheLoopThreadAndStillSuspends) {
    QThread* callThread = nullptr;
    auto task = runQuick([&] {
        callThread = QThread::currentThread();
        return 7;
    });
    EXPECT_EQ(callThread, QThread::currentThread());
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(runTask(std::move(task)), 7);
}

TEST(QuickCall, EventLoopRunsBeforeTheTaskGoesOn) {
    bool queuedWorkRan = false;
    QTimer::singleShot(0, [&] { queuedWorkRan = true; });
    bool ranBeforeResuming = false;
    auto task = [&]() -> QCoro::Task<> {
        co_await runQuick([] {});
        ranBeforeResuming = queuedWorkRan;
    };
    runTask(task());
    EXPECT_TRUE(ranBeforeResuming);
}

TEST(QuickCall, ManyTasksWaitingForOnePassAllGoOn) {
    int finished = 0;
    auto one = [&]() -> QCoro::Task<> {
        co_await runQuick([] {});
        co_await runQuick([] {});
        ++finished;
    };
    auto first = one();
    auto second = one();
    auto third = one();
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(third));
    EXPECT_EQ(finished, 3);
}

TEST(QuickCall, CallsOwnExceptionArrivesUnchangedAfterTheSuspension) {
    auto withResult = runQuick([]() -> int { throw CallError("with result"); });
    EXPECT_FALSE(withResult.isReady());
    EXPECT_THROW(runTask(std::move(withResult)), CallError);
    EXPECT_THROW(runTask(runQuick([] { throw CallError("without result"); })), CallError);
}

}  // namespace
}  // namespace arvex
