#include "arvex/format_error.h"
#include "arvex/value.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <typeindex>
#include <vector>

namespace arvex {
namespace {

// A text whose QString is made when it is first read, as a box's load makes its texts.
Value deferred(const QString& text) {
    return Value::deferredText(static_cast<std::size_t>(text.size()), [&text](char16_t* out) {
        std::copy_n(text.utf16(), text.size(), out);
    });
}

const QString kAdvice = QStringLiteral("粗利率は35.2%です。人件費を見直しましょう \U0001F600");

TEST(DeferredText, IsATextToEveryone) {
    const Value value = deferred(kAdvice);
    EXPECT_TRUE(value.holds<QString>());
    EXPECT_TRUE(value.isInstanceOf<QString>());
    EXPECT_EQ(value.runtimeType(), std::type_index(typeid(QString)));
    EXPECT_EQ(value.asString(), kAdvice);
    EXPECT_EQ(value.toString(), Value(kAdvice).toString());
    EXPECT_TRUE(value.visit([](const auto& held) {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, QString>) {
            return held == kAdvice;
        } else {
            return false;
        }
    }));
    // Equal to the same text made directly, both ways, with the same hash; a map finds it.
    EXPECT_EQ(value, Value(kAdvice));
    EXPECT_EQ(Value(kAdvice), deferred(kAdvice));
    EXPECT_EQ(hashValue(deferred(kAdvice)), hashValue(Value(kAdvice)));
    EXPECT_NE(value, deferred(kAdvice + QStringLiteral("!")));
    EXPECT_NE(value, Value(1));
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
        EXPECT_EQ(&value.asString(), &first);
        EXPECT_EQ(&copy.asString(), &first);
        kept = value.asString();
    }
    EXPECT_EQ(kept, kAdvice);
    // Dropped before it was ever read.
    { const Value unread = deferred(kAdvice); }
}

TEST(DeferredText, ThreadsThatReadItFirstAtOnceGetOneQString) {
    constexpr int kThreads = 8;
    for (int round = 0; round < 20; ++round) {
        const Value value = deferred(kAdvice);
        std::vector<const QString*> seen(kThreads);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                while (!go.load()) {
                }
                seen[static_cast<std::size_t>(i)] = &value.asString();
            });
        }
        go = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const QString* text : seen) {
            EXPECT_EQ(text, seen.front());
        }
        EXPECT_EQ(*seen.front(), kAdvice);
    }
}

TEST(DeferredText, AFillThatFailsMakesNoValue) {
    EXPECT_THROW(Value::deferredText(4, [](char16_t*) { throw FormatError("bad bytes"); }),
                 FormatError);
}

}  // namespace
}  // namespace arvex
