/*
 * Checks the readers of text-keyed records. copyTextKeyedMap and TextKeyedFieldReader's read and
 * check each turn a stored value that is neither a map nor null, or a map with a key that is not
 * text, into a TypeError whose message names only the record. Null reads as an empty record with
 * every field absent. The last test runs a single reader over several maps in turn, showing that
 * it finds each record's fields by name, whatever the key order, and sees keys added between
 * reads.
 */
#include "records/text_keyed_map.h"
#include "records/type_error.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// A stored record of another shape: the error names the record and its fault, and never shows
// what the record holds (a settings entry may hold the PIN record).
struct ShapeCase {
    // Labels the case in the failure trace.
    const char* name;
    arvex::Value stored;
    // The exact text expected from what(), containing nothing from the stored value.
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
        // Unary plus turns each captureless lambda into a plain function pointer, giving the
        // braced list a single element type.
        for (const auto& read : {
                 +[](const arvex::Value& stored) {
                     // The label passed in starts the error message.
                     copyTextKeyedMap(stored, "The settings entry");
                 },
                 +[](const arvex::Value& stored) {
                     TextKeyedFieldReader({"pin"}, "The settings entry").read(stored);
                 },
                 +[](const arvex::Value& stored) {
                     // check fails on the same shapes as read, with the same message.
                     TextKeyedFieldReader({"pin"}, "The settings entry").check(stored);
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
    // One pointer for each requested field, null where the field is absent.
    EXPECT_EQ(TextKeyedFieldReader({"ts", "gm"}, "An advice log").read(nullptr),
              (std::vector<const arvex::Value*>{nullptr, nullptr}));
}

// Records read in a row share their keys or not, and a record may gain a key between reads:
// each read must show that record's own fields.
TEST(TextKeyedMap, ARowOfRecordsReadsEachRecordsOwnFields) {
    const arvex::MapRef first = arvex::Map::make({{"ts", 1}, {"gm", 0.5}});
    // A copy of first with one value changed, so the two maps share their keys but differ in a
    // value.
    const arvex::MapRef sameKeys = std::make_shared<arvex::Map>(*first);
    sameKeys->set("gm", 0.25);
    // ts comes third and an extra key x sits between the fields, so a lookup by position would
    // fail.
    const arvex::MapRef otherOrder = arvex::Map::make({{"gm", 0.75}, {"x", 0}, {"ts", 3}});
    const arvex::MapRef notText = arvex::Map::make({{"ts", 4}, {5, "five"}});

    TextKeyedFieldReader reader({"ts", "gm", "om"}, "An advice log");
    const auto fieldsOf = [&reader](const arvex::MapRef& record) {
        std::vector<arvex::Value> shown;
        for (const arvex::Value* field : reader.read(record)) {
            shown.push_back(field != nullptr ? *field : arvex::Value("missing"));
        }
        return shown;
    };
    EXPECT_EQ(fieldsOf(first), (std::vector<arvex::Value>{1, 0.5, "missing"}));
    EXPECT_EQ(fieldsOf(sameKeys), (std::vector<arvex::Value>{1, 0.25, "missing"}));
    EXPECT_EQ(fieldsOf(otherOrder), (std::vector<arvex::Value>{3, 0.75, "missing"}));
    // A key added to a map that was already read shows up at the next read.
    otherOrder->set("om", 0.5);
    EXPECT_EQ(fieldsOf(otherOrder), (std::vector<arvex::Value>{3, 0.75, 0.5}));
    sameKeys->set("om", 0.125);
    EXPECT_EQ(fieldsOf(sameKeys), (std::vector<arvex::Value>{1, 0.25, 0.125}));
    // first still lacks om after the other maps gained it.
    EXPECT_EQ(fieldsOf(first), (std::vector<arvex::Value>{1, 0.5, "missing"}));
    // A failed read throws again when repeated, and the reader still reads the empty map below.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_THROW(reader.read(notText), TypeError);
    }
    EXPECT_EQ(fieldsOf(arvex::Map::make()),
              (std::vector<arvex::Value>{"missing", "missing", "missing"}));
}

}  // namespace
}  // namespace tavrel
