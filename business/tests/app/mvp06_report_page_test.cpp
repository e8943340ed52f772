// The report page's QML over its state, on a navigator of its own: what the buttons start, what
// the busy phase shows and where the message goes.

#include "page_harness.h"

#include "qstring_printer.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrel {
namespace {

using testing::PageHarness;

// The objectNames of the four action buttons, in the same order as the texts checked below.
const char* const buttons[] = {"weeklyPdfSaveButton", "monthlyPdfSaveButton", "weeklyShareButton",
                               "monthlyShareButton"};

// page_ is opened in its initializer, which runs after harness_ because harness_ is declared
// first; swapping the two would open through a harness not yet built.
class Mvp06ReportPageTest : public ::testing::Test {
  protected:
    bool busy() const {
        // Reads busy from the object in the page's "state" property.
        return page_->property("state").value<QObject*>()->property("busy").toBool();
    }
    // The buttons that can be pressed.
    int enabledButtons() const {
        int enabled = 0;
        for (const char* name : buttons) {
            enabled += harness_.item(QString::fromUtf8(name))->isEnabled() ? 1 : 0;
        }
        return enabled;
    }

    PageHarness harness_{QStringLiteral("Mvp06ReportPage")};
    QQuickItem* page_ = harness_.open();
};

TEST_F(Mvp06ReportPageTest, ShowsItsTextAndFourButtonsUnderItsTitle) {
    EXPECT_EQ(page_->objectName(), QStringLiteral("mvp06ReportPage"));
    EXPECT_EQ(page_->property("header").value<QObject*>()->property("title").toString(),
              QStringLiteral("Auto Report (stub)"));
    EXPECT_TRUE(harness_.item(QStringLiteral("backButton"))->isVisible());
    const char* const texts[] = {"Weekly PDF (save)", "Monthly PDF (save)", "Weekly (share)",
                                 "Monthly (share)"};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(harness_.item(QString::fromUtf8(buttons[index]))->property("text").toString(),
                  QString::fromUtf8(texts[index]));
    }
    EXPECT_EQ(enabledButtons(), 4);
    // While idle the progress bar is absent, not merely hidden: has() finds no item by that name.
    EXPECT_FALSE(harness_.has(QStringLiteral("reportProgress")));
}

TEST_F(Mvp06ReportPageTest, PressDisablesTheButtonsAndShowsTheBarUntilTheMessage) {
    harness_.click(QStringLiteral("monthlyShareButton"));

    EXPECT_TRUE(busy());
    EXPECT_EQ(enabledButtons(), 0);
    // While the action waits, the bar has no known end.
    EXPECT_TRUE(
        harness_.item(QStringLiteral("reportProgress"))->property("indeterminate").toBool());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness_.messages().isEmpty(); }));
    EXPECT_EQ(harness_.messages(), QStringList{"Monthly share: not implemented (stub)."});
    EXPECT_FALSE(busy());
    EXPECT_EQ(enabledButtons(), 4);
    EXPECT_FALSE(harness_.has(QStringLiteral("reportProgress")));
}

TEST_F(Mvp06ReportPageTest, LeavingDuringTheWaitShowsNothingAndTheNextPageStartsIdle) {
    // Leaving during the wait must not let the old action's message reach the next page.
    harness_.click(QStringLiteral("weeklyShareButton"));
    ASSERT_TRUE(busy());
    harness_.leave();

    // A fresh page with its own state starts idle.
    page_ = harness_.open();
    EXPECT_FALSE(busy());
    EXPECT_EQ(enabledButtons(), 4);
    EXPECT_FALSE(harness_.has(QStringLiteral("reportProgress")));

    // Both waits are equally long, so the first would end, and speak, before the second.
    harness_.click(QStringLiteral("weeklyPdfSaveButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness_.messages().isEmpty(); }));
    EXPECT_EQ(harness_.messages(), QStringList{"Weekly PDF save: not implemented (stub)."});
}

}  // namespace
}  // namespace tavrel
