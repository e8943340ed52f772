#include "rules/text_keyed_map.h"
#include "rules/type_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel {
namespace {

// A stored record of another shape: the error names the record and its fault, and never shows
// what the record holds (a settings entry may hold the PIN record).
struct ShapeCase {
    const char* name;
    arvex::Value stored;
    std::string message;
};

TEST(TextKeyedMap, RecordOfAnotherShapeIsATypeErrorThatNamesOnlyTheRecord) {
    const ShapeCase cases[] = {
        {"text", "salt:hash", "The settings entry is neither a map nor null."},
        {"list", arvex::List::make(arvex::ElementType::any, {"salt:hash"}),
         "The settings entry is neither a map nor null."},
        {"a key that is no text", arvex::Map::make({{"pin", "salt:hash"}, {7, "seven"}}),
         "The settings entry has a key that is not text."},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& read : {
                 +[](const arvex::Value& stored) { copyTextKeyedMap(stored, "The settings entry"); },
                 +[](const arvex::Value& stored) {
                     textKeyedFields(stored, {"pin"}, "The settings entry");
                 },
             }) {
            try {
                read(c.stored);
                ADD_FAILURE() << "no error";
            } catch (const TypeError& error) {
                EXPECT_EQ(error.what(), c.message);
            }
        }
    }
}

TEST(TextKeyedMap, NullReadsAsAnEmptyRecord) {
    EXPECT_EQ(copyTextKeyedMap(nullptr, "An advice log")->size(), 0u);
    EXPECT_EQ(textKeyedFields(nullptr, {"ts", "gm"}, "An advice log"),
              (std::vector<const arvex::Value*>{nullptr, nullptr}));
}

}  // namespace
}  // namespace tavrel
