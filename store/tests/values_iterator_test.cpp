// An iterator over a box's values that is kept while a write is rolled back goes on with the
// next key still in the box, or ends; it never reads a node that the rollback freed.

#include "arvex/values_view.h"
#include "support/engine_fixture.h"
#include "support/error_message.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace arvex {
namespace {

using testing::FileSizeLimit;
using testing::messageOf;
using testing::runTask;

class ValuesIterator : public testing::EngineTest {};

void readValue(const ValuesView::Iterator& it) {
    [[maybe_unused]] const Value& value = *it;
}

TEST_F(ValuesIterator, KeptAcrossARollbackGoesOnWithTheNextKeyInTheBox) {
    const QString refused(500, u'x');
    const struct {
        const char* name;
        // Put over "a" and "c"; its write fails and is rolled back.
        const char* failingKey;
        // Steps from the first value before the rollback.
        int steps;
        // What the iterator shows after the rollback, before it steps on.
        Value current;
        // Put after the rollback, before the iterator steps on; nullptr for none.
        const char* putAfter;
        // The values that the iterator then steps through.
        std::vector<Value> rest;
    } cases[] = {
        {"on a key that the rollback removes", "b", 1, refused, nullptr, {"c"}},
        {"on the last key, removed", "d", 2, refused, nullptr, {}},
        {"on a removed key, a key put after it", "b", 1, refused, "bb", {"bb", "c"}},
        {"before the removed key", "b", 0, "a", nullptr, {"c"}},
        {"on a key whose old value comes back", "c", 1, "c", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("walk");
        const auto box = open(name);
        runTask(box->putAll({{"a", "a"}, {"c", "c"}}));
        ValuesView::Iterator it;
        ValuesView::Iterator copy;
        {
            const FileSizeLimit full(size(boxFile(name)));
            ASSERT_TRUE(full.ok());
            QCoro::Task<> failing = box->put(c.failingKey, refused);
            it = box->values().begin();
            for (int step = 0; step < c.steps; ++step) {
                ++it;
            }
            copy = it;
            EXPECT_THROW(runTask(std::move(failing)), std::system_error);
        }
        EXPECT_EQ(box->length(), 2u);
        if (c.putAfter != nullptr) {
            runTask(box->put(c.putAfter, c.putAfter));
        }
        for (ValuesView::Iterator& kept : {std::ref(it), std::ref(copy)}) {
            EXPECT_EQ(*kept, c.current);
            std::vector<Value> rest;
            for (++kept; kept != box->values().end(); ++kept) {
                rest.push_back(*kept);
            }
            EXPECT_EQ(rest, c.rest);
        }
        runTask(box->close());
        ASSERT_TRUE(QFile::remove(boxFile(name)));
    }
}

// An iterator kept after its box is gone equals the end, refuses to be read or stepped, and may
// still be copied and dropped; none of it reads the freed index.
TEST_F(ValuesIterator, OutlivesItsBox) {
    ValuesView::Iterator first;
    ValuesView::Iterator second;
    {
        const auto box = open("gone");
        runTask(box->putAll({{"a", 1}, {"b", 2}}));
        first = box->values().begin();
        second = std::next(first);
        EXPECT_EQ(*first, Value(1));
        EXPECT_EQ(*second, Value(2));
        runTask(box->close());
    }
    engine.reset();
    const ValuesView::Iterator copy = second;
    for (const ValuesView::Iterator* gone :
         {&std::as_const(first), &std::as_const(second), &copy}) {
        EXPECT_EQ(*gone, ValuesView::Iterator());
        EXPECT_EQ(messageOf([&] { readValue(*gone); }), "Box has already been closed.");
        ValuesView::Iterator stepped = *gone;
        EXPECT_EQ(messageOf([&] { ++stepped; }), "Box has already been closed.");
    }
}

TEST_F(ValuesIterator, AtTheEndRefusesToBeReadOrStepped) {
    const auto box = open("walk");
    runTask(box->put("a", 1));
    ValuesView::Iterator it = box->values().begin();
    ++it;
    ASSERT_EQ(it, box->values().end());
    for (ValuesView::Iterator end : {it, box->values().end(), ValuesView::Iterator()}) {
        EXPECT_EQ(messageOf([&] { readValue(end); }),
                  "The iterator is at the end of the box's values.");
        EXPECT_EQ(messageOf([&] { ++end; }), "The iterator is at the end of the box's values.");
    }
}

}  // namespace
}  // namespace arvex
