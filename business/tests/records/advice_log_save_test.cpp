// The home page's save through the records: the log first, then the settings entry, each only
// after what comes before it succeeded.

#include "records/advice_log_save.h"
#include "app_boxes_test.h"

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "file_size_limit.h"
#include "qstring_printer.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <system_error>

namespace tavrel {
namespace {

using arvex::testing::runTask;

// A fixed moment, so both the log's key (its digits, an underscore, then the tone's name) and the
// settings entry's updatedAt can be matched exactly.
constexpr std::int64_t ts = 1735689600000;
// The same four input amounts feed every save here; the first test expects the stored gm to come
// out as 0.4 from them.
const AdviceInput startAmounts{1000000, 600000, 180000, 80000};

// The logs_ and prefs_ boxes come from AppBoxesTest; the failure tests below rely on both holding
// nothing before the save.
class AdviceLogSaveTest : public testing::AppBoxesTest {};

TEST_F(AdviceLogSaveTest, StoresTheLogUnderItsKeyThenTheSettingsEntryOfTheSameMoment) {
    runTask(saveAdviceLog(ts, CoachTone::hot, startAmounts));

    // One log only, whose key joins the moment and the tone.
    ASSERT_EQ(logs_->length(), 1u);
    const arvex::Value log = logs_->get(QStringLiteral("1735689600000_hot"));
    ASSERT_TRUE(log.holds<arvex::MapRef>()) << log.toString().toStdString();
    EXPECT_EQ(*log.asMap()->find("tone"), arvex::Value("hot"));
    EXPECT_EQ(*log.asMap()->find("gm"), arvex::Value(0.4));
    const arvex::Value settings = prefs_->get("app");
    ASSERT_TRUE(settings.holds<arvex::MapRef>()) << settings.toString().toStdString();
    EXPECT_EQ(*settings.asMap()->find("updatedAt"), arvex::Value(ts));
}

TEST_F(AdviceLogSaveTest, FailedLogWriteLeavesNeitherTheLogNorTheSettingsEntry) {
    {
        // With the limit at zero any growing write fails, so the log write throws system_error and
        // the settings entry, written only after it, is never reached; the inner scope lifts the
        // limit before the boxes are read.
        const arvex::testing::FileSizeLimit limit(0);
        ASSERT_TRUE(limit.ok());
        EXPECT_THROW(runTask(saveAdviceLog(ts, CoachTone::dry, startAmounts)), std::system_error);
    }
    EXPECT_EQ(logs_->length(), 0u);
    EXPECT_TRUE(prefs_->get("app").isNull());
}

// Both boxes are looked up before anything is written.
TEST_F(AdviceLogSaveTest, BoxThatIsNotOpenFailsTheSaveBeforeAnyWrite) {
    // With prefs_ closed the settings box cannot be found, and the save stops there, before the
    // log write; that is why logs_ stays empty.
    runTask(prefs_->close());
    try {
        runTask(saveAdviceLog(ts, CoachTone::dry, startAmounts));
        ADD_FAILURE() << "the save went through";
    } catch (const arvex::ArvexError& error) {
        EXPECT_STREQ(error.what(),
                     "ArvexError: Box not found. Did you forget to call Arvex.openBox()?");
    }
    EXPECT_EQ(logs_->length(), 0u);
}

}  // namespace
}  // namespace tavrel
