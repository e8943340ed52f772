// The settings page's saves through the records: a copy of the stored entry with one key
// changed, the others where they were.

#include "records/settings_saves.h"
#include "app_boxes_test.h"

#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "records/settings_entry.h"
#include "records/type_error.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;

// Lists a map's keys in its stored order, so the tests can check that a save keeps each key where
// it was.
std::vector<QString> keysOf(const arvex::Value& map) {
    std::vector<QString> keys;
    for (const auto& [key, value] : *map.asMap()) {
        keys.push_back(key.asString());
    }
    return keys;
}

class SettingsSavesTest : public testing::AppBoxesTest {};

TEST_F(SettingsSavesTest, EachSaveChangesItsKeyOfACopyAndKeepsTheOthersInPlace) {
    // An entry built from nothing at time 7, with a null pin, as the last check shows.
    const arvex::MapRef stored = settingsEntryAfterSave(nullptr, 7);
    runTask(prefs_->put("app", stored));

    runTask(saveScoreTargets(ScoreTargets{0.5, 0.2}));
    runTask(savePinRecord(QStringLiteral("salt:hash")));

    const arvex::Value entry = prefs_->get("app");
    // The order is the stored entry's: each save replaces a value in its place, and updatedAt
    // stays at 7 because neither save sets it.
    EXPECT_EQ(keysOf(entry), (std::vector<QString>{"pin", "isAdmin", "scoreTargets", "updatedAt"}));
    EXPECT_EQ(*entry.asMap()->find("pin"), arvex::Value("salt:hash"));
    const arvex::Value targets = *entry.asMap()->find("scoreTargets");
    // The two targets land under gm and op, in that order.
    EXPECT_EQ(keysOf(targets), (std::vector<QString>{"gm", "op"}));
    EXPECT_EQ(*targets.asMap()->find("gm"), arvex::Value(0.5));
    EXPECT_EQ(*entry.asMap()->find("updatedAt"), arvex::Value(std::int64_t{7}));
    // The stored map was copied, not changed in place.
    EXPECT_TRUE(stored->find("pin")->isNull());
}

TEST_F(SettingsSavesTest, WithoutAnEntryASaveStoresItsKeyAlone) {
    // With no "app" entry the save starts from an empty map, so pin is the only key.
    runTask(savePinRecord(QStringLiteral("salt:hash")));
    EXPECT_EQ(keysOf(prefs_->get("app")), std::vector<QString>{"pin"});
}

TEST_F(SettingsSavesTest, EntryOfAnotherShapeFailsBothSavesBeforeWriting) {
    // A key that is not text: both saves read the entry before writing, so each throws TypeError
    // and the stored value stays as it was.
    runTask(prefs_->put("app", arvex::Map::make({{1, "one"}})));
    const arvex::Value stored = prefs_->get("app");

    EXPECT_THROW(runTask(savePinRecord(QStringLiteral("salt:hash"))), TypeError);
    EXPECT_THROW(runTask(saveScoreTargets(defaultScoreTargets)), TypeError);
    EXPECT_EQ(prefs_->get("app"), stored);
}

}  // namespace
}  // namespace tavrel
