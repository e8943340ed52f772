// The cloud-sync page's QML over its state, on a navigator of its own: the count that it shows
// and the message of each button.

#include "app_boxes_test.h"
#include "page_harness.h"

#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "run_task.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using testing::PageHarness;

// Opens the page through a harness of its own over the log box from the base fixture; text reads
// an item's "text" property by its objectName.
class Mvp05CloudSyncPageTest : public testing::AppBoxesTest {
  protected:
    QString text(const char* name) const {
        return harness_.item(QString::fromUtf8(name))->property("text").toString();
    }

    PageHarness harness_{QStringLiteral("Mvp05CloudSyncPage")};
};

TEST_F(Mvp05CloudSyncPageTest, ShowsTheCountOfTheLogsWhenItOpens) {
    // The logs are put before open because the state reads the count once, when it is made; two
    // keys show as 2.
    runTask(logs_->put(QStringLiteral("1_dry"), arvex::Map::make({{"ts", 1}})));
    runTask(logs_->put(QStringLiteral("2_hot"), arvex::Map::make({{"ts", 2}})));
    const QQuickItem* page = harness_.open();

    EXPECT_EQ(page->objectName(), QStringLiteral("mvp05CloudSyncPage"));
    EXPECT_EQ(page->property("header").value<QObject*>()->property("title").toString(),
              QStringLiteral("Cloud Sync (stub)"));
    EXPECT_EQ(text("localRecordsText"), QStringLiteral("Local records: 2"));
}

TEST_F(Mvp05CloudSyncPageTest, EachButtonShowsItsOwnMessage) {
    struct Button {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each button is clicked in turn. Messages accumulate, so the expected list grows by one per
    // click, and its order is checked too.
    const Button buttons[] = {
        {"initialUploadButton", "Initial Upload", "Initial upload: not implemented (stub)."},
        {"pullFromCloudButton", "Pull from Cloud", "Pull: not implemented (stub)."},
        {"pushToCloudButton", "Push to Cloud", "Push: not implemented (stub)."},
        {"mergeButton", "Merge", "Merge: not implemented (stub)."},
        {"deleteCloudButton", "Delete Cloud", "Delete cloud: not implemented (stub)."},
        {"deleteLocalButton", "Delete Local", "Delete local: not implemented (stub)."},
    };
    harness_.open();

    QStringList expected;
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        EXPECT_EQ(text(button.name), QString::fromUtf8(button.text));
        EXPECT_TRUE(harness_.item(QString::fromUtf8(button.name))->isEnabled());
        harness_.click(QString::fromUtf8(button.name));
        expected.append(QString::fromUtf8(button.message));
        EXPECT_EQ(harness_.messages(), expected);
    }
    // No logs were put in this test, so the count reads 0, and the clicks leave it at 0.
    EXPECT_EQ(text("localRecordsText"), QStringLiteral("Local records: 0"));
}

}  // namespace
}  // namespace tavrel
