/*
 * Tests `ArvexListImpl`, a list stored as the name of a box plus a list of keys, whose objects are
 * looked up through the engine only when the list is used. The tests read it from bytes under type
 * id 12 without touching any box, then use it against boxes that are not open, hold none of its
 * keys, or hold a non-object under a key. They also check the bytes written back and the limits on
 * the stored box name.
 */
#include "arvex/arvex_list.h"
#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "format/binary_reader_impl.h"
#include "format/binary_writer_impl.h"
#include "support/engine_fixture.h"
#include "support/error_message.h"
#include "support/frame_bytes.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace arvex {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::operator+;
using testing::messageOf;
using testing::runTask;
using testing::u32;

// Reads one value from the bytes with a reader that knows the registry's adapters.
Value readValue(const Bytes& bytes, const TypeRegistry& registry) {
    BinaryReaderImpl reader(bytes, registry);
    return reader.read();
}

// Writes one value and copies the writer's output into a test byte vector so it can be compared
// with expected bytes.
Bytes written(const Value& value, const TypeRegistry& registry) {
    BinaryWriterImpl writer(registry);
    writer.write(value);
    const auto bytes = writer.toBytes();
    return Bytes(bytes.begin(), bytes.end());
}

// Message template for a list whose box is not open; `%1` is filled with the box name as the list
// stores it.
const char* const kNotOpen = R"(To use this list, you have to open the box "%1" first.)";

// Fixture that builds lists bound to the fixture's engine.
class ArvexListTest : public testing::EngineTest {
  protected:
    // The list holds a reference to `*engine`, so the engine must outlive it.
    std::shared_ptr<ArvexListImpl> list(const QString& boxName, std::vector<Key> keys) {
        return std::make_shared<ArvexListImpl>(boxName, std::move(keys), *engine);
    }
};

// Reading only decodes the name and the keys; no box named "prefé" exists or is looked up.
TEST_F(ArvexListTest, ReadingTakesNameAndKeysWithoutLookingAtTheBox) {
    // Type id 12, two keys, the name "prefé" one byte per character, the keys 1 and "a".
    const Bytes stored = bytesOf({12}) + u32(2) + bytesOf({5, 'p', 'r', 'e', 'f', 0xE9}) +
                         testing::intKey(1) + testing::stringKey("a");
    const Value value = readValue(stored, *engine);
    ASSERT_TRUE(value.holds<ArvexListRef>());
    const ArvexListImpl& read = *value.as<ArvexListRef>();
    EXPECT_EQ(read.boxName(), QString::fromUtf8("pref\u00e9"));
    EXPECT_EQ(read.keys(), (std::vector<Key>{1, "a"}));

    // Dropping the last byte cuts the string key short, so reading fails with a range error.
    EXPECT_THROW(readValue(Bytes(stored.begin(), stored.end() - 1), *engine), std::range_error);
    // Count 1, a name of one byte "p", then a key whose type byte is 2, which no key kind uses.
    const Bytes badKey = bytesOf({12}) + u32(1) + bytesOf({1, 'p', 2});
    EXPECT_EQ(messageOf([&] { readValue(badKey, *engine); }),
              "Unsupported key type. Frame might be corrupted.");
}

// Every read of a list whose box is not open fails with the same message, including turning it
// into text and writing it.
TEST_F(ArvexListTest, ListOfAnUnopenedBoxFailsOnUse) {
    const auto objects = list("Prefs", {1, "a"});
    // The message uses the name exactly as the list holds it, "Prefs", not a lower-cased form.
    const QString notOpen = QString::fromLatin1(kNotOpen).arg("Prefs");
    EXPECT_EQ(messageOf([&] { objects->length(); }), notOpen);
    EXPECT_EQ(messageOf([&] { objects->isEmpty(); }), notOpen);
    EXPECT_EQ(messageOf([&] { Value(objects).toString(); }), notOpen);
    // Writing also needs the box, because only the keys found there are written.
    EXPECT_EQ(messageOf([&] { written(Value(objects), *engine); }), notOpen);

    // Changes fail at once, box or no box.
    EXPECT_THROW(objects->add(nullptr), std::logic_error);
    EXPECT_THROW(objects->set(0, nullptr), std::logic_error);

    // Without keys nothing is looked up.
    const auto empty = list("nowhere", {});
    // An empty key list gives length 0 and "[]" without needing the box "nowhere".
    EXPECT_EQ(empty->length(), 0u);
    EXPECT_EQ(Value(empty).toString(), "[]");
}

// The list's keys 1 and "a" are missing from the box, so no objects resolve and every read sees an
// empty list.
TEST_F(ArvexListTest, ListOfAnOpenBoxWithoutItsKeysIsEmpty) {
    const auto box = open("prefs");
    runTask(box->put("other", 1));
    // The stored name differs from the open box only in letter case.
    const auto objects = list("PREFS", {1, "a"});

    // The name "PREFS" still finds the box opened as "prefs", because names match without letter
    // case.
    EXPECT_EQ(objects->length(), 0u);
    EXPECT_TRUE(objects->isEmpty());
    EXPECT_FALSE(objects->isNotEmpty());
    EXPECT_THROW(objects->first(), std::out_of_range);
    EXPECT_THROW((*objects)[0], std::out_of_range);
    EXPECT_FALSE(objects->contains(Value()));
    EXPECT_EQ(objects->begin(), objects->end());
    EXPECT_TRUE(std::ranges::empty(objects->reversed()));
    // On an empty list, `sublist(0)` is allowed and returns nothing, while start 1 is past the end
    // and throws.
    EXPECT_TRUE(objects->sublist(0).empty());
    EXPECT_THROW(objects->sublist(1), std::out_of_range);
    EXPECT_EQ(objects->join(","), "");
    EXPECT_EQ(Value(objects).toString(), "[]");
    int calls = 0;
    objects->forEach([&](const ArvexObjectRef&) { ++calls; });
    EXPECT_EQ(calls, 0);

    // Setting the current length of 0 is accepted; a negative length is out of range and a larger
    // one would need new objects, which is a logic error.
    objects->setLength(0);
    EXPECT_THROW(objects->setLength(-1), std::out_of_range);
    EXPECT_THROW(objects->setLength(1), std::logic_error);

    // Written back: type id 12, the count 0 and the name as stored; no keys.
    EXPECT_EQ(written(Value(objects), *engine),
              bytesOf({12}) + u32(0) + bytesOf({5, 'P', 'R', 'E', 'F', 'S'}));
    // Kept: later changes of the box do not reach it.
    runTask(box->put("a", 2));
    // The resolved empty result was kept, so a key "a" added after the first use does not appear.
    EXPECT_EQ(objects->length(), 0u);
}

// Key "a" is present but holds null, not an object, so resolving the list fails with
// `std::bad_cast`.
TEST_F(ArvexListTest, KeyTheBoxHoldsIsNoObjectAndFailsEachTime) {
    const auto box = open("prefs");
    runTask(box->put("a", nullptr));
    const auto objects = list("prefs", {1, "a"});

    EXPECT_THROW(objects->length(), std::bad_cast);
    // The second use fails the same way: a failed lookup is not kept as a result.
    EXPECT_THROW(objects->length(), std::bad_cast);

    // The box found by the failed uses stays with the list after it is closed.
    runTask(box->close());
    // The failed uses have already tied the box to the list, so after the close the list reports a
    // closed box rather than a box that is not open.
    EXPECT_EQ(messageOf([&] { objects->length(); }), "Box has already been closed.");
    // A list that never found it sees no open box.
    EXPECT_EQ(messageOf([&] { list("prefs", {1})->length(); }),
              QString::fromLatin1(kNotOpen).arg("prefs"));
}

// The name is written as a one-byte length and one byte per character, so names longer than 255 or
// with characters above U+00FF fail to write with `ArvexError`.
TEST_F(ArvexListTest, NamesTheFileCannotHoldAreRefused) {
    const QString refused[] = {QString(256, u'n'), QStringLiteral("bo\u0101x")};
    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(written(Value(list(name, {})), *engine), ArvexError);
    }
    // The longest accepted name: 255 characters, each U+00FF.
    const Bytes longest = written(Value(list(QString(255, QChar(0xFF)), {})), *engine);
    // 1 type byte + 4 count bytes + 1 length byte + 255 name bytes = 261.
    EXPECT_EQ(longest.size(), 1u + 4u + 1u + 255u);
    // Byte 5, after the type byte and the four-byte count, is the name length.
    EXPECT_EQ(longest[5], 255);
    EXPECT_EQ(longest.back(), 0xFF);
}

}  // namespace
}  // namespace arvex
