// The home page's state without a window: saves go to the boxes of the process's engine entry
// object, opened in a fresh folder for each test.

#include "pages/home/kurvo_home_page_state.h"
#include "app_boxes_test.h"

#include "arvex/arvex.h"
#include "file_size_limit.h"
#include "qstring_printer.h"
#include "run_task.h"
#include "state_test_helpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrel {

using arvex::testing::runTask;

namespace {

using testing::ReportedErrors;
using testing::runEventsUntil;

// Each test gets a fresh state object whose clock reads `now_`, a spy on its snack-bar messages
// and a collector of reported errors.
class KurvoHomePageStateTest : public testing::AppBoxesTest {
  protected:
    void SetUp() override {
        AppBoxesTest::SetUp();
        // The clock reads `now_` on every call, so saveAt sets the time of a save by setting
        // `now_` before the press.
        state_.setClock([this] { return now_; });
    }

    // Presses "Arvex に保存" at `microseconds` and waits until the save has shown its message
    // or reported its error.
    void saveAt(std::int64_t microseconds) {
        now_ = microseconds;
        // Counting both outcomes lets the wait end on whichever comes first. If it counted
        // messages alone, a failed write would never satisfy the wait.
        const qsizetype ended = sent_.count() + errors_.count();
        state_.save();
        ASSERT_TRUE(runEventsUntil([&] { return sent_.count() + errors_.count() > ended; }));
    }

    // The clock's value is in microseconds. Keys and timestamps store it divided by 1000, so 1000
    // becomes 1.
    std::int64_t now_ = 0;
    KurvoHomePageState state_;
    // Declared after `state_` because members are built in declaration order, so the spy attaches
    // to an object that already exists.
    QSignalSpy sent_{&state_, &KurvoHomePageState::snackBarMessage};
    ReportedErrors errors_;
};

using testing::keysOf;
using testing::textsOf;
using testing::type;

// The snack-bar text that a successful save sends.
const char* const saved = "Arvex（adviceLogs）に保存しました。";

TEST_F(KurvoHomePageStateTest, StartsWithTheStartAmountsAndTheGentleAdvice) {
    // The start amounts are sales 1,000,000, cogs 600,000, labor 180,000 and expense 80,000. GP =
    // 1,000,000 − 600,000 = 400,000, OP = 400,000 − 180,000 − 80,000 = 140,000, and OM = 140,000 /
    // 1,000,000 = 14.0%.
    EXPECT_EQ(state_.salesText(), QStringLiteral("¥1,000,000"));
    EXPECT_EQ(state_.grossProfitText(), QStringLiteral("¥400,000"));
    EXPECT_EQ(state_.operatingProfitText(), QStringLiteral("¥140,000"));
    EXPECT_EQ(state_.operatingMarginText(), QStringLiteral("14.0%"));
    EXPECT_EQ(state_.tone(), CoachTone::gentle);
    EXPECT_EQ(state_.advice(),
              QStringLiteral("良い結果です。GM 40.0%、OM 14.0%。"
                             "健全な利益率です。人件費と経費の推移を引き続き確認しましょう。"));
    EXPECT_EQ(state_.salesCtrl()->text(), QStringLiteral("1000000"));
    EXPECT_EQ(state_.cogsCtrl()->text(), QStringLiteral("600000"));
    EXPECT_EQ(state_.laborCtrl()->text(), QStringLiteral("180000"));
    EXPECT_EQ(state_.expenseCtrl()->text(), QStringLiteral("80000"));
}

TEST_F(KurvoHomePageStateTest, ApplyReadsEveryFieldAndLeavesTheTextsAsTyped) {
    const QSignalSpy changes(&state_, &KurvoHomePageState::amountsChanged);
    type(state_.salesCtrl(), "");
    type(state_.cogsCtrl(), "2,000,000");
    type(state_.laborCtrl(), "-5");
    // One apply reads all four fields and emits amountsChanged once, not once per field.
    state_.apply();

    EXPECT_EQ(state_.sales(), 1000000);  // an empty field keeps the amount
    EXPECT_EQ(state_.cogs(), 2000000);
    EXPECT_EQ(state_.labor(), 0);  // below zero becomes 0
    EXPECT_EQ(state_.expense(), 80000);
    EXPECT_EQ(state_.salesCtrl()->text(), QString());
    EXPECT_EQ(state_.laborCtrl()->text(), QStringLiteral("-5"));
    // GP = 1,000,000 − 2,000,000. The minus sign comes after the yen sign.
    EXPECT_EQ(state_.grossProfitText(), QStringLiteral("¥-1,000,000"));
    EXPECT_EQ(changes.count(), 1);
}

// Sales 1,000,000 and operating profits of 62,500, 122,500 and -62,500: the margins are
// halfway cases of one decimal, which round away from zero, on the card and in the advice.
TEST_F(KurvoHomePageStateTest, HalfwayMarginsRoundAwayFromZero) {
    // Each expense is typed over the last one while GP 400,000 and labor 180,000 stay fixed, so OP
    // = 220,000 − expense.
    const struct {
        const char* expense;
        const char* margin;
    } cases[] = {{"157500", "6.3%"}, {"97500", "12.3%"}, {"282500", "-6.3%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expense);
        type(state_.expenseCtrl(), c.expense);
        state_.apply();
        const QString margin = QString::fromUtf8(c.margin);
        EXPECT_EQ(state_.operatingMarginText(), margin);
        EXPECT_TRUE(state_.advice().contains("OM " + margin)) << state_.advice().toStdString();
    }
}

TEST_F(KurvoHomePageStateTest, ToneChangesOnlyTheAdvice) {
    const QSignalSpy amounts(&state_, &KurvoHomePageState::amountsChanged);
    const QSignalSpy advice(&state_, &KurvoHomePageState::adviceChanged);
    // Index 2 is the hot tone and 3 is out of range.
    state_.setToneIndex(2);

    EXPECT_EQ(state_.tone(), CoachTone::hot);
    EXPECT_TRUE(state_.advice().startsWith(QStringLiteral("勢いあります！GM 40.0%")));
    EXPECT_EQ(amounts.count(), 0);
    EXPECT_EQ(advice.count(), 1);
    EXPECT_THROW(state_.setToneIndex(3), std::invalid_argument);
}

TEST_F(KurvoHomePageStateTest, DrySaveStoresTheLogInOrderAndTheDefaultSettings) {
    state_.setToneIndex(0);
    // 1735689600000999 µs gives ts 1735689600000, and the key joins that value and the tone with
    // an underscore.
    saveAt(1735689600000999);  // the microseconds are dropped

    const arvex::Value log = logs_->get(QStringLiteral("1735689600000_dry"));
    ASSERT_TRUE(log.holds<arvex::MapRef>()) << log.toString().toStdString();
    const arvex::MapRef map = log.asMap();
    // keysOf keeps the map's order, so this checks the order in which the fields were written.
    EXPECT_EQ(keysOf(map),
              (std::vector<QString>{"ts", "tone", "sales", "cogs", "labor", "expense", "gp", "op",
                                    "gm", "om", "score", "advice", "updatedAt"}));
    EXPECT_EQ(*map->find("ts"), arvex::Value(std::int64_t{1735689600000}));
    EXPECT_EQ(*map->find("tone"), arvex::Value("dry"));
    EXPECT_EQ(*map->find("sales"), arvex::Value(1000000.0));
    EXPECT_EQ(*map->find("gp"), arvex::Value(400000.0));
    EXPECT_EQ(*map->find("op"), arvex::Value(140000.0));
    EXPECT_EQ(*map->find("gm"), arvex::Value(0.4));
    EXPECT_EQ(*map->find("om"), arvex::Value(0.14));
    // The expected score uses the same double expression, OM × 100, so its rounding matches.
    EXPECT_EQ(*map->find("score"), arvex::Value(0.14 * 100));
    EXPECT_EQ(*map->find("advice"), arvex::Value(state_.advice()));
    EXPECT_EQ(*map->find("updatedAt"), *map->find("ts"));

    // With nothing stored yet, a save also writes default settings.
    const arvex::Value stored = prefs_->get("app");
    ASSERT_TRUE(stored.holds<arvex::MapRef>()) << stored.toString().toStdString();
    const arvex::MapRef settings = stored.asMap();
    EXPECT_EQ(keysOf(settings),
              (std::vector<QString>{"pin", "isAdmin", "scoreTargets", "updatedAt"}));
    EXPECT_TRUE(settings->find("pin")->isNull());
    EXPECT_EQ(*settings->find("isAdmin"), arvex::Value(false));
    const arvex::MapRef targets = settings->find("scoreTargets")->asMap();
    EXPECT_EQ(keysOf(targets), (std::vector<QString>{"op", "gm", "fx"}));
    EXPECT_EQ(*targets->find("op"), arvex::Value(0.1));
    EXPECT_EQ(*targets->find("gm"), arvex::Value(0.35));
    EXPECT_EQ(*targets->find("fx"), arvex::Value(0));
    EXPECT_EQ(*settings->find("updatedAt"), arvex::Value(std::int64_t{1735689600000}));

    EXPECT_EQ(textsOf(sent_), std::vector<QString>{QString::fromUtf8(saved)});
}

TEST_F(KurvoHomePageStateTest, SaveStoresTheAmountsLastAppliedNotTheFieldTexts) {
    type(state_.salesCtrl(), "2,000,000");
    // 1000 µs is 1, and gentle is the starting tone, hence the key "1_gentle".
    saveAt(1000);

    const arvex::MapRef log = logs_->get(QStringLiteral("1_gentle")).asMap();
    EXPECT_EQ(*log->find("sales"), arvex::Value(1000000.0));
    EXPECT_EQ(*log->find("om"), arvex::Value(0.14));
}

TEST_F(KurvoHomePageStateTest, ZeroSalesStoreZeroMarginsAndScore) {
    // With sales 0, GP = −600,000 and OP = −600,000 − 180,000 − 80,000 = −860,000. The margins
    // would divide by zero, so they are stored as 0.0.
    type(state_.salesCtrl(), "0");
    state_.apply();
    saveAt(5000);

    const arvex::MapRef log = logs_->get(QStringLiteral("5_gentle")).asMap();
    EXPECT_EQ(*log->find("gm"), arvex::Value(0.0));
    EXPECT_EQ(*log->find("om"), arvex::Value(0.0));
    EXPECT_EQ(*log->find("score"), arvex::Value(0.0));
    EXPECT_EQ(*log->find("gp"), arvex::Value(-600000.0));
    EXPECT_EQ(*log->find("op"), arvex::Value(-860000.0));
}

TEST_F(KurvoHomePageStateTest, SavesWithDifferentTonesMakeTwoLogs) {
    saveAt(7000);
    state_.setToneIndex(2);
    // Same press time twice, so the two keys differ only in their tone and neither log overwrites
    // the other.
    saveAt(7000);

    EXPECT_EQ(logs_->length(), 2u);
    EXPECT_TRUE(logs_->get(QStringLiteral("7_gentle")).holds<arvex::MapRef>());
    EXPECT_TRUE(logs_->get(QStringLiteral("7_hot")).holds<arvex::MapRef>());
}

TEST_F(KurvoHomePageStateTest, SaveKeepsWhatTheSettingsPageStored) {
    // "theme" is a key that the defaults lack. It must survive the save.
    const arvex::MapRef targets = arvex::Map::make({{"op", 0.2}, {"gm", 0.5}, {"fx", 3}});
    const arvex::MapRef stored = arvex::Map::make(
        {{"updatedAt", 1}, {"pin", "salt:hash"}, {"scoreTargets", targets}, {"theme", "dark"}});
    runTask(prefs_->put("app", stored));
    saveAt(9000000);

    const arvex::MapRef settings = prefs_->get("app").asMap();
    // Existing keys keep their order and values. Only the missing isAdmin is appended, and
    // updatedAt becomes the save time, 9,000,000 µs → 9000.
    EXPECT_EQ(keysOf(settings),
              (std::vector<QString>{"updatedAt", "pin", "scoreTargets", "theme", "isAdmin"}));
    EXPECT_EQ(*settings->find("pin"), arvex::Value("salt:hash"));
    EXPECT_EQ(settings->find("scoreTargets")->asMap(), targets);
    EXPECT_EQ(*settings->find("isAdmin"), arvex::Value(false));
    EXPECT_EQ(*settings->find("updatedAt"), arvex::Value(std::int64_t{9000}));
    // The stored map itself was not changed in place.
    EXPECT_EQ(*stored->find("updatedAt"), arvex::Value(1));
    EXPECT_FALSE(stored->contains("isAdmin"));
}

TEST_F(KurvoHomePageStateTest, SettingsThatAreNotAMapAreReplacedByTheDefaults) {
    // A string under "app" is not merged; the save writes the default map in its place.
    runTask(prefs_->put("app", "broken"));
    saveAt(2000);

    EXPECT_EQ(keysOf(prefs_->get("app").asMap()),
              (std::vector<QString>{"pin", "isAdmin", "scoreTargets", "updatedAt"}));
}

TEST_F(KurvoHomePageStateTest, FailedLogWriteShowsNothingAndWritesNoSettings) {
    {
        // A zero-byte file limit makes the log write fail. Leaving the block lifts the limit
        // before the checks.
        const arvex::testing::FileSizeLimit limit(0);
        ASSERT_TRUE(limit.ok());
        saveAt(3000);
    }

    // The write's own error goes to the handler of uncaught errors.
    ASSERT_EQ(errors_.count(), 1);
    EXPECT_TRUE(errors_.texts()[0].contains(QStringLiteral("File too large")))
        << errors_.texts()[0].toStdString();
    EXPECT_EQ(logs_->length(), 0u);
    // Even on a first save, a failed log write leaves the settings unwritten.
    EXPECT_TRUE(prefs_->get("app").isNull());
    EXPECT_TRUE(sent_.isEmpty());
}

}  // namespace
}  // namespace tavrel
