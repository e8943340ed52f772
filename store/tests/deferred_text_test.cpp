/*
 * Checks a text Value that is built by a fill callback and gets its QString on first read. It must
 * pass for an ordinary text in type queries, equality, hashing and map lookups. Its QString is
 * made once, shared by copies and outlives the value, and around DeferredText::kMostUnits its code
 * units are kept only once. Threads reading it first at the same moment all get one QString, and a
 * failing fill throws out of Value::deferredText. Texts loaded from a reopened box stay valid
 * after the box and the engine are gone.
 */
#include "arvex/format_error.h"
#include "arvex/value.h"
#include "support/engine_fixture.h"
#include "support/run_task.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <typeindex>
#include <vector>

namespace arvex {
namespace {

using testing::runTask;

// A text whose QString is made when it is first read, as a box's load makes its texts.
Value deferred(const QString& text) {
    return Value::deferredText(static_cast<std::size_t>(text.size()), [&text](char16_t* out) {
        // Copies exactly size() UTF-16 units, the count passed to deferredText as the size of out.
        std::copy_n(text.utf16(), text.size(), out);
    });
}

// Mixes ASCII, three-byte CJK and a four-byte emoji stored as a surrogate pair, so units, bytes
// and characters all differ.
const QString kAdvice = QStringLiteral("粗利率は35.2%です。人件費を見直しましょう \U0001F600");

TEST(DeferredText, IsATextToEveryone) {
    const Value value = deferred(kAdvice);
    EXPECT_TRUE(value.holds<QString>());
    EXPECT_TRUE(value.isInstanceOf<QString>());
    EXPECT_EQ(value.runtimeType(), std::type_index(typeid(QString)));
    EXPECT_EQ(value.asString(), kAdvice);
    EXPECT_EQ(value.toString(), Value(kAdvice).toString());
    // visit must see the held alternative as a QString, not as some deferred form.
    EXPECT_TRUE(value.visit([](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, QString>) {
            return held == kAdvice;
        } else {
            return false;
        }
    }));
    // Equal to the same text made directly, both ways, with the same hash; a map finds it.
    EXPECT_EQ(value, Value(kAdvice));
    // Compared in both orders, since equality must not depend on which side is deferred.
    EXPECT_EQ(Value(kAdvice), deferred(kAdvice));
    EXPECT_EQ(hashValue(deferred(kAdvice)), hashValue(Value(kAdvice)));
    EXPECT_NE(value, deferred(kAdvice + QStringLiteral("!")));
    EXPECT_NE(value, Value(1));
    // Found by a plain text key only if the hashes agree and the two compare equal.
    const MapRef map = Map::make({{deferred(kAdvice), 1}});
    ASSERT_NE(map->find(Value(kAdvice)), nullptr);
    EXPECT_EQ(*map->find(Value(kAdvice)), Value(1));
    EXPECT_TRUE(deferred(QString()).asString().isEmpty());
}

TEST(DeferredText, ItsQStringIsMadeOnceSharedByCopiesAndOutlivesTheValue) {
    QString kept;
    {
        const Value value = deferred(kAdvice);
        const Value copy = value;
        const QString& first = copy.asString();
        // One address for both, so the QString was made once and the copy shares it.
        EXPECT_EQ(&value.asString(), &first);
        EXPECT_EQ(&copy.asString(), &first);
        // A copy of the QString, which must stay valid after the value leaves scope.
        kept = value.asString();
    }
    EXPECT_EQ(kept, kAdvice);
    // Dropped before it was ever read.
    { const Value unread = deferred(kAdvice); }
}

// The longest text whose code units wait in record memory for its QString, and one longer.
const QString kLongestDeferred(static_cast<qsizetype>(DeferredText::kMostUnits), u'x');
// kLongestDeferred has exactly kMostUnits units; kLong is one unit longer and so over the limit.
const QString kLong = kLongestDeferred + QStringLiteral("終");

TEST(DeferredText, ALongTextKeepsOneCopyOfItsCharacters) {
    const Value value = deferred(kLong);
    const QStringView before = value.textView();
    EXPECT_EQ(before, kLong);
    const QString& text = value.asString();
    EXPECT_EQ(text, kLong);
    // Over the limit, the view taken before the QString exists already points into the QString's
    // own data, so the characters exist once.
    EXPECT_EQ(before.data(), text.constData());
    EXPECT_EQ(value.textView().data(), text.constData());
}

TEST(DeferredText, AShorterTextKeepsItsCodeUnitsInPlaceOnceItsQStringIsMade) {
    const Value value = deferred(kLongestDeferred);
    const QStringView before = value.textView();
    EXPECT_EQ(value.asString(), kLongestDeferred);
    // At the limit, the view stays at the same units after the QString is made.
    EXPECT_EQ(value.textView().data(), before.data());
    EXPECT_EQ(before, kLongestDeferred);
}

TEST(DeferredText, ThreadsThatReadItFirstAtOnceGetOneQString) {
    constexpr int kThreads = 8;
    for (int round = 0; round < 20; ++round) {
        const Value value = deferred(round % 2 == 0 ? kAdvice : kLong);
        std::vector<const QString*> seen(kThreads);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                // Spins so that all eight threads make their first read together.
                while (!go.load()) {
                }
                seen[static_cast<std::size_t>(i)] = &value.asString();
            });
        }
        go = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
        // All threads got the same address: one QString, not one per thread.
        for (const QString* text : seen) {
            EXPECT_EQ(text, seen.front());
        }
        EXPECT_EQ(*seen.front(), round % 2 == 0 ? kAdvice : kLong);
    }
}

TEST(DeferredText, AFillThatFailsMakesNoValue) {
    // Four units for the short path and kMostUnits + 1 for the long one.
    for (const std::size_t units : {std::size_t{4}, DeferredText::kMostUnits + 1}) {
        // The fill runs inside deferredText itself, so its exception leaves that call and no Value
        // is made.
        EXPECT_THROW(Value::deferredText(units, [](char16_t*) { throw FormatError("bad bytes"); }),
                     FormatError);
    }
}

class LoadedText : public testing::EngineTest {};

TEST_F(LoadedText, CopiesOfItsQStringOutliveTheValueAndTheBox) {
    // One text of each size: short, exactly at the limit, one over.
    const QString texts[] = {kAdvice, kLongestDeferred, kLong};
    auto box = open("texts");
    for (int key = 0; key < 3; ++key) {
        runTask(box->put(key, texts[key]));
    }
    // Reopening makes the values come from the box's load rather than from the puts.
    box = reopen(box);
    std::vector<QString> kept;
    {
        const Value longText = box->get(2);
        // A loaded long text also shares its characters with its QString.
        EXPECT_EQ(longText.textView().data(), longText.asString().constData());
        for (int key = 0; key < 3; ++key) {
            kept.push_back(box->get(key).asString());
        }
    }
    // Closes the box and destroys it and the engine, so the kept copies can depend on nothing they
    // owned.
    runTask(box->close());
    box.reset();
    engine.reset();
    for (int key = 0; key < 3; ++key) {
        EXPECT_EQ(kept[static_cast<std::size_t>(key)], texts[key]);
    }
}

}  // namespace
}  // namespace arvex
