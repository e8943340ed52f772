/*
 * Checks that ChangeNotifier queues each notify and hands events to watchers only on a later pass
 * of the Qt event loop, forced here by processEvents. A watcher gets an event only if it was
 * subscribed when notify ran and is still subscribed at delivery. Closing the notifier, destroying
 * it or dropping the Subscription discards what is pending.
 */
#include "index/change_notifier.h"
#include "support/printers.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace arvex {
namespace {

using Events = std::vector<BoxEvent>;

// The lambda holds events by reference, so the Subscription must not outlive that vector.
ChangeNotifier::Subscription collect(ChangeNotifier& notifier, Events& events) {
    return notifier.watch([&events](const BoxEvent& event) { events.push_back(event); });
}

TEST(ChangeNotifier, DeliversEventsInOrderOnALaterLoopTurn) {
    ChangeNotifier notifier;
    Events events;
    const auto subscription = collect(notifier, events);

    // A Frame becomes an event with its key and value, and a tombstone becomes one with no value.
    notifier.notify(Frame("a", 1));
    notifier.notify(Frame::tombstone("a"));
    notifier.notify(BoxEvent{7, Value("x")});
    // Nothing is delivered inside notify itself.
    EXPECT_TRUE(events.empty());

    QCoreApplication::processEvents();
    EXPECT_EQ(events, (Events{{"a", Value(1)}, {"a", std::nullopt}, {7, Value("x")}}));
}

TEST(ChangeNotifier, DropsEventsThatNobodyListensTo) {
    ChangeNotifier notifier;
    Events events;
    // The first event has no watcher and the second loses its watcher before delivery, so the
    // watcher added later gets neither.
    notifier.notify(Frame("before", 1));
    {
        const auto subscription = collect(notifier, events);
        notifier.notify(Frame("dropped with the subscription", 2));
    }
    const auto subscription = collect(notifier, events);
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.empty());
}

TEST(ChangeNotifier, ListenersGetOnlyEventsSentWhileTheyListen) {
    ChangeNotifier notifier;
    Events early;
    Events late;
    const auto earlySubscription = collect(notifier, early);
    notifier.notify(Frame("first", 1));
    const auto lateSubscription = collect(notifier, late);
    notifier.notify(Frame("second", 2));

    QCoreApplication::processEvents();
    EXPECT_EQ(early, (Events{{"first", Value(1)}, {"second", Value(2)}}));
    EXPECT_EQ(late, (Events{{"second", Value(2)}}));
}

TEST(ChangeNotifier, DropsEventsAfterClose) {
    ChangeNotifier notifier;
    Events events;
    const auto subscription = collect(notifier, events);
    testing::runTask(notifier.close());
    notifier.notify(Frame("a", 1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.empty());
}

TEST(ChangeNotifier, PendingEventsDieWithTheNotifier) {
    Events events;
    auto notifier = std::make_unique<ChangeNotifier>();
    const auto subscription = collect(*notifier, events);
    notifier->notify(Frame("a", 1));
    notifier.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.empty());
}

TEST(ChangeNotifier, ListenerMayEndItsOwnSubscription) {
    ChangeNotifier notifier;
    int calls = 0;
    std::optional<ChangeNotifier::Subscription> subscription;
    // Ending the subscription inside the callback keeps the second queued event from reaching it,
    // so calls stays 1.
    subscription.emplace(notifier.watch([&](const BoxEvent&) {
        ++calls;
        subscription.reset();
    }));
    notifier.notify(Frame("a", 1));
    notifier.notify(Frame("b", 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(BoxEvent, EqualEventsHaveEqualHashes) {
    const BoxEvent event{"a", Value(1)};
    EXPECT_EQ(event, (BoxEvent{"a", Value(1)}));
    EXPECT_EQ(event.hash(), (BoxEvent{"a", Value(1)}).hash());
    EXPECT_NE(event, (BoxEvent{"a", Value(2)}));
    EXPECT_NE(event, (BoxEvent{"b", Value(1)}));
    EXPECT_NE(event, (BoxEvent{"a", std::nullopt}));
    // An absent value, as a tombstone gives, differs from a present null Value.
    EXPECT_NE((BoxEvent{"a", std::nullopt}), (BoxEvent{"a", Value()}));
    EXPECT_EQ((BoxEvent{1, std::nullopt}).hash(), (BoxEvent{1, std::nullopt}).hash());
}

}  // namespace
}  // namespace arvex
