#include "io/quick_call.h"
#include "support/run_task.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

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

// A long run of quick calls is resumed within the loop's passes, but the loop still gets its
// turn between them: work queued meanwhile runs before the run ends.
TEST(QuickCall, LongRunOfCallsStillLetsTheLoopRun) {
    constexpr int kMostCalls = 1'000'000;
    auto task = []() -> QCoro::Task<bool> {
        co_await runQuick([] {});
        bool queuedWorkRan = false;
        QTimer::singleShot(0, [&] { queuedWorkRan = true; });
        for (int calls = 0; calls < kMostCalls && !queuedWorkRan; ++calls) {
            co_await runQuick([] {});
        }
        co_return queuedWorkRan;
    };
    EXPECT_TRUE(runTask(task()));
}

// A task resumed by a pass runs a nested event loop (QCoro::waitFor, a QEventLoop), and tasks
// that wait for a pass inside that loop still go on.
TEST(QuickCall, TasksWaitingInsideANestedLoopGoOn) {
    auto inner = []() -> QCoro::Task<int> {
        co_await runQuick([] {});
        co_await runQuick([] {});
        co_return 5;
    };
    auto outer = [&]() -> QCoro::Task<int> {
        co_await runQuick([] {});
        const int fromWaitFor = QCoro::waitFor(inner());
        int fromEventLoop = 0;
        {
            QEventLoop loop;
            auto drive = [&]() -> QCoro::Task<> {
                fromEventLoop = co_await inner();
                loop.quit();
            };
            auto driver = drive();
            loop.exec();
        }
        co_await runQuick([] {});
        co_return fromWaitFor + fromEventLoop;
    };
    EXPECT_EQ(runTask(outer()), 10);
}

// Tasks that wait during a pass go on in the order they began to wait.
TEST(QuickCall, TasksGoOnInTheOrderTheyBeganToWait) {
    std::vector<int> order;
    auto one = [&](int name) -> QCoro::Task<> {
        for (int step = 0; step < 3; ++step) {
            co_await runQuick([] {});
            order.push_back(name);
        }
    };
    auto first = one(1);
    auto second = one(2);
    auto third = one(3);
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(third));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

}  // namespace
}  // namespace arvex
