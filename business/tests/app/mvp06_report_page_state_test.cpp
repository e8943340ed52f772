// The report page's state without a window: the busy phase of an action and its message.

#include "pages/report/mvp06_report_page_state.h"

#include "named_case.h"
#include "qstring_printer.h"
#include "state_test_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavrel {
namespace {

using testing::runEventsUntil;

struct FakeAction : arvex::testing::NamedCase {
    const char* label;
    const char* message;
};

class Mvp06ReportPageStateTest : public ::testing::Test {
  protected:
    // The messages that `state` sends, kept by an object of the test so that they outlive it.
    std::shared_ptr<std::vector<QString>> messagesOf(Mvp06ReportPageState& state) {
        auto sent = std::make_shared<std::vector<QString>>();
        QObject::connect(&state, &Mvp06ReportPageState::snackBarMessage, &receiver_,
                         [sent](const QString& text) { sent->push_back(text); });
        return sent;
    }

    QObject receiver_;
};

class Mvp06ReportPageActionTest : public Mvp06ReportPageStateTest,
                                  public ::testing::WithParamInterface<FakeAction> {};

// The four buttons' labels and what each one says once its wait is over.
const FakeAction actions[] = {
    {"WeeklyPdfSave", "Weekly PDF save", "Weekly PDF save: not implemented (stub)."},
    {"MonthlyPdfSave", "Monthly PDF save", "Monthly PDF save: not implemented (stub)."},
    {"WeeklyShare", "Weekly share", "Weekly share: not implemented (stub)."},
    {"MonthlyShare", "Monthly share", "Monthly share: not implemented (stub)."},
};

INSTANTIATE_TEST_SUITE_P(Buttons, Mvp06ReportPageActionTest, ::testing::ValuesIn(actions),
                         arvex::testing::caseName);

TEST_P(Mvp06ReportPageActionTest, IsBusyDuringTheWaitThenIdleWithTheMessage) {
    Mvp06ReportPageState state;
    const auto sent = messagesOf(state);
    int busyChanges = 0;
    QObject::connect(&state, &Mvp06ReportPageState::busyChanged, &receiver_,
                     [&] { ++busyChanges; });
    ASSERT_FALSE(state.busy());

    state.fake(QString::fromUtf8(GetParam().label));
    EXPECT_TRUE(state.busy());
    EXPECT_TRUE(sent->empty());

    ASSERT_TRUE(runEventsUntil([&] { return !state.busy(); }));
    EXPECT_EQ(busyChanges, 2);
    EXPECT_EQ(*sent, std::vector<QString>{QString::fromUtf8(GetParam().message)});
}

TEST_F(Mvp06ReportPageStateTest, StateDestroyedDuringTheWaitSendsNothing) {
    auto state = std::make_unique<Mvp06ReportPageState>();
    const auto sent = messagesOf(*state);

    state->fake(QStringLiteral("Monthly share"));
    ASSERT_TRUE(state->busy());
    state.reset();
    // The wait ends with the state gone (the sanitizers watch for any touch of it), before that
    // of an action started after it.
    Mvp06ReportPageState later;
    later.fake(QStringLiteral("Weekly share"));
    ASSERT_TRUE(runEventsUntil([&] { return !later.busy(); }));

    EXPECT_TRUE(sent->empty());
}

}  // namespace
}  // namespace tavrel
