#include "process_end.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using desktop::testing::waitForEnd;
using desktop::testing::waitForEndOrKill;

// The guard of a wait that is expected to hold.
constexpr int kGuardMs = 60000;

const QString shell = QStringLiteral("/bin/sh");
const QStringList exitThree{QStringLiteral("-c"), QStringLiteral("exit 3")};

struct EndCase {
    const char* name;
    QString program;
    QStringList arguments;
    // Whether a wait for output saw the process end before the wait for its end begins.
    bool endSeenBefore;
    bool ended;
};

void PrintTo(const EndCase& given, std::ostream* out) {
    *out << given.name;
}

class ProcessEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProcessEnd, HoldsExactlyWhenTheProcessHasEnded) {
    const EndCase& given = GetParam();
    QProcess process;
    process.start(given.program, given.arguments);
    if (given.endSeenBefore) {
        // The process prints nothing: the wait for output ends when the process does.
        EXPECT_FALSE(process.waitForReadyRead(kGuardMs));
        ASSERT_EQ(process.state(), QProcess::NotRunning);
    }

    EXPECT_EQ(waitForEnd(process, kGuardMs), given.ended);
    if (given.ended) {
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Processes, ProcessEnd,
    ::testing::Values(
        EndCase{"EndsDuringTheWait", shell, exitThree, false, true},
        EndCase{"EndedBeforeTheWaitBegan", shell, exitThree, true, true},
        EndCase{"NeverStarted", QStringLiteral("/nonexistent/program"), {}, false, false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// cat ends only when its standard input does, which stays open here.
TEST(ProcessEndTest, ProcessThatRunsOnIsNotEndedAndIsKilledAtTheBound) {
    QProcess process;
    process.start(QStringLiteral("cat"));
    ASSERT_TRUE(process.waitForStarted(kGuardMs));

    EXPECT_FALSE(waitForEnd(process, 100));
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_FALSE(waitForEndOrKill(process, 100));
    EXPECT_EQ(process.state(), QProcess::NotRunning);
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
}

TEST(ProcessEndTest, ProcessThatEndsByItselfIsNotKilled) {
    QProcess process;
    process.start(shell, exitThree);

    EXPECT_TRUE(waitForEndOrKill(process, kGuardMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 3);
}

}  // namespace
