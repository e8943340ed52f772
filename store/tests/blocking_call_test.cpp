/*
 * Checks runBlocking, which turns a synchronous call into a QCoro task: the call runs on a thread
 * other than the one driving the event loop, the awaiting coroutine resumes on the loop thread,
 * the loop keeps dispatching events while the call blocks, and an exception thrown by the call
 * reaches the awaiter with its own type.
 */
#include "io/blocking_call.h"
#include "support/run_task.h"

#include <QSemaphore>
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

TEST(BlockingCall, RunsOffTheLoopThreadAndResumesOnIt) {
    QThread* const loopThread = QThread::currentThread();
    QThread* callThread = nullptr;
    auto task = [&]() -> QCoro::Task<QThread*> {
        callThread = co_await runBlocking([] { return QThread::currentThread(); });
        co_return QThread::currentThread();
    };
    EXPECT_EQ(runTask(task()), loopThread);
    EXPECT_NE(callThread, nullptr);
    EXPECT_NE(callThread, loopThread);
}

TEST(BlockingCall, EventLoopRunsWhileTheCallBlocks) {
    QSemaphore timerFired;
    QTimer::singleShot(0, [&] { timerFired.release(); });
    // Bounded, so that a loop held up by the call fails the test instead of hanging it.
    EXPECT_TRUE(runTask(runBlocking([&] { return timerFired.tryAcquire(1, 60'000); })));
}

TEST(BlockingCall, QuickCallStillSuspends) {
    auto task = runBlocking([] { return 1; });
    // Checked before runTask drives the loop: even a call that returns at once leaves the task
    // unfinished.
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(runTask(std::move(task)), 1);
}

TEST(BlockingCall, CallsOwnExceptionArrivesUnchanged) {
    EXPECT_THROW(runTask(runBlocking([]() -> int { throw CallError("with result"); })), CallError);
    EXPECT_THROW(runTask(runBlocking([] { throw CallError("without result"); })), CallError);
}

}  // namespace
}  // namespace arvex
