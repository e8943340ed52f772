// The settings page's state without a window: saves go to the boxes of the process's engine
// entry object, opened in a fresh folder for each test.

#include "pages/settings/mvp04_settings_export_page_state.h"
#include "app_boxes_test.h"

#include "arvex/arvex.h"
#include "file_size_limit.h"
#include "qstring_printer.h"
#include "records/settings_entry.h"
#include "run_task.h"
#include "same_double.h"
#include "state_test_helpers.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrel {

using arvex::testing::runTask;

namespace {

using testing::ReportedErrors;
using testing::runEventsUntil;

class Mvp04SettingsExportPageStateTest : public testing::AppBoxesTest {
  protected:
    // Presses a save button and waits until its save has shown its message or reported its
    // error.
    void press(void (Mvp04SettingsExportPageState::*button)()) {
        // The sum of messages and errors before the press; the wait ends when either count grows
        // past it, so a save that fails is waited for as well as one that succeeds.
        const qsizetype ended = sent_.count() + errors_.count();
        (state_.*button)();
        // A fatal assertion in a helper returns only from the helper, so a timed-out wait is
        // recorded as a failure and the calling test goes on.
        ASSERT_TRUE(runEventsUntil([&] { return sent_.count() + errors_.count() > ended; }));
    }
    // Each wrapper binds press to one save button.
    void savePin() { press(&Mvp04SettingsExportPageState::savePin); }
    void saveTargets() { press(&Mvp04SettingsExportPageState::saveTargets); }

    // Reads the settings entry under "app". When it is not a map, it records a failure and returns
    // a fresh empty map, so the test can go on with its other checks.
    arvex::MapRef entry() const {
        const arvex::Value stored = prefs_->get("app");
        EXPECT_TRUE(stored.holds<arvex::MapRef>()) << stored.toString().toStdString();
        return stored.holds<arvex::MapRef>() ? stored.asMap() : arvex::Map::make();
    }

    // Declared before sent_ because members are built in declaration order and the spy connects to
    // state_ in its initializer.
    Mvp04SettingsExportPageState state_;
    QSignalSpy sent_{&state_, &Mvp04SettingsExportPageState::snackBarMessage};
    // Collects the errors that the saves report, as texts; press counts them together with sent_.
    ReportedErrors errors_;
};

using testing::keysOf;
using testing::sameDouble;
using testing::textsOf;
using testing::type;

// The snack-bar texts sent after a PIN save, a targets save and a preview, compared exactly.
const QString pinSaved = QStringLiteral("PIN を保存しました");
const QString targetsSaved = QStringLiteral("目標値を保存しました（GM/OM）");
const QString previewMade = QStringLiteral("プレビューを更新しました（画面下）");
// The CSV's first line. Every preview starts with it, and an empty log box gives it alone.
const QString header = QStringLiteral("ts,sales,cogs,labor,expense,gm,om,note\n");

// Whether `record` is a 16-byte salt and the PBKDF2-HMAC-SHA-256 key of `pin` with it, in
// lower-case hexadecimal, computed here by Qt's own implementation.
::testing::AssertionResult isRecordOf(const arvex::Value& record, const QString& pin) {
    // A stored PIN that is not text fails before its shape is checked.
    if (!record.holds<QString>()) {
        return ::testing::AssertionFailure() << "not a text: " << record.toString().toStdString();
    }
    const QString text = record.asString();
    // Static, so the pattern is built once. It demands 32 lower-case hex digits (a 16-byte salt),
    // a colon, and 64 more (a 32-byte key); 32 + 1 + 64 is the 97 checked below.
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}:[0-9a-f]{64}$"));
    if (text.size() != 97 || !shape.match(text).hasMatch()) {
        return ::testing::AssertionFailure() << "not salt:hash: " << text.toStdString();
    }
    // The first 32 characters are the salt in hex; mid(33) skips them and the colon.
    const QByteArray salt = QByteArray::fromHex(text.left(32).toLatin1());
    // The key is derived again from the PIN's UTF-8 bytes with 600000 iterations and a 32-byte
    // output, so the check passes only if the page used these same parameters.
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                              pin.toUtf8(), salt, 600000, 32);
    // toHex writes lower case, which is the only case the shape check lets through.
    if (key.toHex() != text.mid(33).toLatin1()) {
        return ::testing::AssertionFailure() << "the hash is not that of the PIN";
    }
    return ::testing::AssertionSuccess();
}

// An advice log as the home page saves it, at its start amounts.
arvex::MapRef startAmountsLog(std::int64_t ts) {
    // The preview takes only ts, sales, cogs, labor, expense, gm, om and note, so tone, gp, op,
    // score, advice and updatedAt must stay out of its rows.
    return arvex::Map::make({
        {"ts", ts},
        {"tone", "gentle"},
        {"sales", 1000000.0},
        {"cogs", 600000.0},
        {"labor", 180000.0},
        {"expense", 80000.0},
        {"gp", 400000.0},
        {"op", 140000.0},
        {"gm", 0.4},
        {"om", 0.14},
        {"score", 14.000000000000002},
        {"advice", "良い結果です。"},
        {"updatedAt", ts},
    });
}

// Even with a PIN record and targets of 0.9 and 0.8 stored, a new state opens with an empty PIN
// field, the default targets as two-decimal text, and no CSV.
TEST_F(Mvp04SettingsExportPageStateTest, StartsFromTheDefaultsWhateverIsStored) {
    runTask(prefs_->put(
        "app", arvex::Map::make({{"pin", "0:0"},
                                 {"scoreTargets", arvex::Map::make({{"gm", 0.9}, {"op", 0.8}})}})));
    const Mvp04SettingsExportPageState opened;

    EXPECT_EQ(opened.pinCtrl()->text(), QString());
    EXPECT_EQ(opened.gmCtrl()->text(), QStringLiteral("0.35"));
    EXPECT_EQ(opened.omCtrl()->text(), QStringLiteral("0.10"));
    EXPECT_EQ(opened.csv(), QString());
}

// The PIN is wrapped in spaces, a tab and an ideographic space (U+3000). The record must be that
// of "1234" alone, so the trim covers that Unicode space too, and no key other than "pin" is
// written.
TEST_F(Mvp04SettingsExportPageStateTest, PinIntoEmptyPrefsStoresOnlyTheRecordOfTheTrimmedPin) {
    type(state_.pinCtrl(), " \t1234\u3000");
    savePin();

    const arvex::MapRef stored = entry();
    EXPECT_EQ(keysOf(stored), std::vector<QString>{"pin"});
    EXPECT_TRUE(isRecordOf(*stored->find("pin"), QStringLiteral("1234")));
    EXPECT_EQ(textsOf(sent_), std::vector<QString>{pinSaved});
    // The field keeps what was typed.
    EXPECT_EQ(state_.pinCtrl()->text(), QString::fromUtf8(" \t1234\u3000"));
}

// A blank PIN trims to the empty string, which is still hashed.
TEST_F(Mvp04SettingsExportPageStateTest, EachSaveDrawsItsOwnSaltAlsoForABlankPin) {
    type(state_.pinCtrl(), "   ");
    savePin();
    const arvex::Value first = *entry()->find("pin");
    savePin();
    const arvex::Value second = *entry()->find("pin");

    EXPECT_TRUE(isRecordOf(first, QString()));
    EXPECT_TRUE(isRecordOf(second, QString()));
    // The whole records could differ through the hash alone; comparing their first 32 characters
    // shows that the salts themselves differ on each save.
    EXPECT_NE(first.asString(), second.asString());
    EXPECT_NE(first.asString().left(32), second.asString().left(32));
}

TEST_F(Mvp04SettingsExportPageStateTest, TargetsAreParsedOrFallBackAndStoredAsDoubles) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Each row is typed, saved and read back. A gm text that does not parse falls back to 0.35,
    // and an om text to 0.1. For example, "0,4" (decimal comma), "35%", "0x1" and "1e" fall back,
    // while "1e-1", "-1", "NaN", "+Infinity", ".5", "5." and "-0" are taken as numbers.
    const struct {
        const char* gmText;
        const char* omText;
        double gm;
        double op;
    } cases[] = {
        {" 0.4 ", "abc", 0.4, 0.1}, {"0,4", "1e-1", 0.35, 0.1}, {"-1", "NaN", -1.0, nan},
        {"", "  ", 0.35, 0.1},      {"35%", "0x1", 0.35, 0.1},  {"+Infinity", ".5", infinity, 0.5},
        {"5.", "1e", 5.0, 0.1},     {"2", "-0", 2.0, -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gmText) + " / " + c.omText);
        type(state_.gmCtrl(), c.gmText);
        type(state_.omCtrl(), c.omText);
        saveTargets();

        const arvex::MapRef stored = entry();
        // Into an empty entry only scoreTargets is written, keyed gm then op; the om field is
        // saved under op.
        EXPECT_EQ(keysOf(stored), std::vector<QString>{"scoreTargets"});
        const arvex::MapRef targets = stored->find("scoreTargets")->asMap();
        EXPECT_EQ(keysOf(targets), (std::vector<QString>{"gm", "op"}));
        ASSERT_TRUE(targets->find("gm")->holds<double>());
        ASSERT_TRUE(targets->find("op")->holds<double>());
        // NaN is never == to itself, so these checks go through sameDouble instead of EXPECT_EQ.
        EXPECT_TRUE(sameDouble(targets->find("gm")->asDouble(), c.gm));
        EXPECT_TRUE(sameDouble(targets->find("op")->asDouble(), c.op));
    }
    // One message per case, including the rows that fell back.
    EXPECT_EQ(textsOf(sent_), std::vector<QString>(std::size(cases), targetsSaved));
}

TEST_F(Mvp04SettingsExportPageStateTest, SavesAfterAHomeSaveKeepTheOtherKeysInPlace) {
    // An entry as a home-page save leaves it at the given time. The saves below must change only
    // their own key and leave the other keys, and the key order, as they were.
    const arvex::MapRef homeEntry = settingsEntryAfterSave(nullptr, 1735689600000);
    const arvex::Value homeTargets = *homeEntry->find("scoreTargets");
    runTask(prefs_->put("app", homeEntry));

    type(state_.gmCtrl(), "0.5");
    type(state_.omCtrl(), "0.2");
    saveTargets();
    arvex::MapRef stored = entry();
    EXPECT_EQ(keysOf(stored),
              (std::vector<QString>{"pin", "isAdmin", "scoreTargets", "updatedAt"}));
    EXPECT_TRUE(stored->find("pin")->isNull());
    EXPECT_EQ(*stored->find("isAdmin"), arvex::Value(false));
    EXPECT_EQ(*stored->find("updatedAt"), arvex::Value(std::int64_t{1735689600000}));
    const arvex::Value targets = *stored->find("scoreTargets");
    // The new targets replace the stored map outright: its op, gm and fx keys become gm and op
    // alone.
    EXPECT_EQ(keysOf(targets.asMap()), (std::vector<QString>{"gm", "op"}));
    EXPECT_EQ(*targets.asMap()->find("gm"), arvex::Value(0.5));
    EXPECT_EQ(*targets.asMap()->find("op"), arvex::Value(0.2));

    type(state_.pinCtrl(), "9999");
    savePin();
    stored = entry();
    EXPECT_EQ(keysOf(stored),
              (std::vector<QString>{"pin", "isAdmin", "scoreTargets", "updatedAt"}));
    EXPECT_TRUE(isRecordOf(*stored->find("pin"), QStringLiteral("9999")));
    // The PIN save leaves the targets written by the previous save unchanged.
    EXPECT_EQ(*stored->find("scoreTargets"), targets);
    EXPECT_EQ(*stored->find("updatedAt"), arvex::Value(std::int64_t{1735689600000}));

    // The map that the home page stored was copied, not changed in place.
    EXPECT_TRUE(homeEntry->find("pin")->isNull());
    EXPECT_EQ(*homeEntry->find("scoreTargets"), homeTargets);
    // The home page's targets still have op, gm and fx in that order.
    EXPECT_EQ(keysOf(homeTargets.asMap()), (std::vector<QString>{"op", "gm", "fx"}));
}

TEST_F(Mvp04SettingsExportPageStateTest, SavesStartedTogetherBothEndUpInTheEntry) {
    type(state_.pinCtrl(), "2468");
    type(state_.gmCtrl(), "0.45");
    // The targets are written while the PIN's key is still being derived.
    state_.savePin();
    state_.saveTargets();
    // Waits for two outcomes, one from each save.
    ASSERT_TRUE(runEventsUntil([&] { return sent_.count() + errors_.count() == 2; }));

    const arvex::MapRef stored = entry();
    // The targets save writes first, so scoreTargets comes first and pin is added after it. The
    // PIN save must keep the key that was written while its own key was being derived.
    EXPECT_EQ(keysOf(stored), (std::vector<QString>{"scoreTargets", "pin"}));
    EXPECT_TRUE(isRecordOf(*stored->find("pin"), QStringLiteral("2468")));
    EXPECT_EQ(*stored->find("scoreTargets")->asMap()->find("gm"), arvex::Value(0.45));
    EXPECT_EQ(textsOf(sent_), (std::vector<QString>{targetsSaved, pinSaved}));
}

TEST_F(Mvp04SettingsExportPageStateTest, EntryThatIsNotATextKeyedMapFailsBothSavesBeforeWriting) {
    // Four shapes the "app" entry must not have: text, a number, a list, and a map with a key that
    // is not text. Each save must report an error starting with "The settings entry " and write
    // nothing.
    const arvex::Value broken[] = {
        "broken",
        42,
        arvex::List::make(arvex::ElementType::any, {"pin"}),
        arvex::Map::make({{"pin", nullptr}, {7, "seven"}}),
    };
    for (const arvex::Value& stored : broken) {
        SCOPED_TRACE(stored.toString().toStdString());
        runTask(prefs_->put("app", stored));
        const qsizetype before = errors_.count();

        savePin();
        saveTargets();
        ASSERT_EQ(errors_.count(), before + 2);
        for (const QString& error : errors_.texts().mid(before)) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("The settings entry ")))
                << error.toStdString();
        }
        // The broken value is still stored, and the box holds no other key.
        EXPECT_EQ(prefs_->get("app"), stored);
        EXPECT_EQ(prefs_->length(), 1u);
    }
    // Not one message over the four shapes, since every save failed.
    EXPECT_TRUE(sent_.isEmpty());
}

TEST_F(Mvp04SettingsExportPageStateTest, FailedWriteShowsNothingAndLeavesNoEntry) {
    {
        // The limit is in force only inside this block. The save is started and waited for within
        // it, so its write meets the limit.
        const arvex::testing::FileSizeLimit limit(0);
        ASSERT_TRUE(limit.ok());
        saveTargets();
    }

    ASSERT_EQ(errors_.count(), 1);
    EXPECT_TRUE(errors_.texts()[0].contains(QStringLiteral("File too large")))
        << errors_.texts()[0].toStdString();
    // A failed write leaves no "app" entry behind.
    EXPECT_TRUE(prefs_->get("app").isNull());
    EXPECT_TRUE(sent_.isEmpty());
}

TEST_F(Mvp04SettingsExportPageStateTest, SaveOutlivesItsPageButSendsNoMessage) {
    // The state is deleted while its PIN key is still being derived. The record is written all the
    // same, but the deleted object sends no message, and no error is reported.
    auto* closing = new Mvp04SettingsExportPageState;
    const QSignalSpy sent(closing, &Mvp04SettingsExportPageState::snackBarMessage);
    type(closing->pinCtrl(), "1357");
    closing->savePin();
    delete closing;
    // Waits on the box and not on a signal, since the deleted state can send none.
    ASSERT_TRUE(runEventsUntil([&] { return prefs_->get("app").holds<arvex::MapRef>(); }));

    EXPECT_TRUE(isRecordOf(*entry()->find("pin"), QStringLiteral("1357")));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(errors_.count(), 0);
}

TEST_F(Mvp04SettingsExportPageStateTest, PreviewWithoutLogsIsTheHeaderAlone) {
    // A preview without logs sets the CSV to the header alone, emits csvChanged once and sends its
    // message.
    const QSignalSpy changes(&state_, &Mvp04SettingsExportPageState::csvChanged);
    state_.exportCsvPreview();

    EXPECT_EQ(state_.csv(), header);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(textsOf(sent_), std::vector<QString>{previewMade});
}

TEST_F(Mvp04SettingsExportPageStateTest, PreviewShowsAStartAmountsLogAsTheHomePageSavedIt) {
    runTask(logs_->put(QStringLiteral("1735689600000_gentle"), startAmountsLog(1735689600000)));
    state_.exportCsvPreview();
    // A second press gives the same text, not a longer one, and sends a second message.
    state_.exportCsvPreview();

    // Doubles without a fraction are written with ".0", as in 1000000.0, fractions as they are, as
    // in 0.4, and the missing note as an empty last cell.
    EXPECT_EQ(state_.csv(),
              header + "1735689600000,1000000.0,600000.0,180000.0,80000.0,0.4,0.14,\n");
    EXPECT_EQ(textsOf(sent_), (std::vector<QString>{previewMade, previewMade}));
}

TEST_F(Mvp04SettingsExportPageStateTest, PreviewRowsFollowKeyOrderAndWriteEveryCellKind) {
    const arvex::MapRef noted = startAmountsLog(1735689600001);
    noted->set("note", "利益, \"急\"\n");
    noted->set("gm", nullptr);
    noted->set("om", 1.5e-7);
    runTask(logs_->put(QStringLiteral("1735689600001_hot"), noted));
    runTask(logs_->put(QStringLiteral("1735689600000_dry"), startAmountsLog(1735689600000)));
    runTask(logs_->put(7, arvex::Map::make({{"sales", true}, {"ts", "seven"}, {"cogs", 1e21}})));
    runTask(logs_->put(QStringLiteral("empty"), nullptr));
    state_.exportCsvPreview();

    // The row for integer key 7 comes first, then the text keys in order, so _dry comes before
    // _hot although it was put later, and "empty" comes last. The cells show each kind: text
    // "seven", the flag "true", 1e21 as "1e+21", a null gm as an empty cell, 1.5e-7 as is, and the
    // note quoted with its quotes doubled. The null log gives a row of empty cells.
    EXPECT_EQ(state_.csv(), header +
                                "seven,true,1e+21,,,,,\n"
                                "1735689600000,1000000.0,600000.0,180000.0,80000.0,0.4,0.14,\n"
                                "1735689600001,1000000.0,600000.0,180000.0,80000.0,,1.5e-7,"
                                "\"利益, \"\"急\"\"\n\"\n"
                                ",,,,,,,\n");
}

TEST_F(Mvp04SettingsExportPageStateTest, LogThatIsNotAMapFailsThePreviewAndKeepsTheLastText) {
    runTask(logs_->put(QStringLiteral("1735689600000_dry"), startAmountsLog(1735689600000)));
    state_.exportCsvPreview();
    const QString shown = state_.csv();
    // Made after the first preview, so these spies count only the failing presses.
    const QSignalSpy sent(&state_, &Mvp04SettingsExportPageState::snackBarMessage);
    const QSignalSpy changes(&state_, &Mvp04SettingsExportPageState::csvChanged);

    // The button's handler hands the error to the handler of uncaught errors.
    runTask(logs_->put(QStringLiteral("x"), arvex::Map::make({{1, 2}})));
    state_.exportCsvPreview();
    runTask(logs_->put(QStringLiteral("x"), "not a log"));
    state_.exportCsvPreview();

    EXPECT_EQ(errors_.texts(), (QStringList{"An advice log has a key that is not text.",
                                            "An advice log is neither a map nor null."}));
    EXPECT_EQ(state_.csv(), shown);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(changes.isEmpty());
}

}  // namespace
}  // namespace tavrel
