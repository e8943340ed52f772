/*
 * Broadcasts index changes to listeners kept in an id-ordered map. The notifier and every
 * Subscription share that map, the subscriptions through a weak_ptr, so a Subscription can remove
 * its own entry or find the notifier gone. `notify` queues each event on `context_` together with
 * the `nextId` of that moment, and `deliver` later calls only listeners with smaller ids. `close`
 * just sets a flag that stops new events.
 */
#include "index/change_notifier.h"

#include <QMetaObject>

#include <utility>

namespace arvex {

ChangeNotifier::Subscription::Subscription(std::weak_ptr<Listeners> listeners, std::uint64_t id)
    : listeners_(std::move(listeners)), id_(id) {}

// The moved-from subscription's weak_ptr is emptied, so its destructor removes nothing.
ChangeNotifier::Subscription::Subscription(Subscription&& other) noexcept
    : listeners_(std::exchange(other.listeners_, {})), id_(other.id_) {}

ChangeNotifier::Subscription& ChangeNotifier::Subscription::operator=(
    Subscription&& other) noexcept {
    if (this != &other) {
        // The listener this subscription held is removed before it takes over the other's.
        unsubscribe();
        listeners_ = std::exchange(other.listeners_, {});
        id_ = other.id_;
    }
    return *this;
}

ChangeNotifier::Subscription::~Subscription() {
    unsubscribe();
}

void ChangeNotifier::Subscription::unsubscribe() {
    if (const std::shared_ptr<Listeners> listeners = listeners_.lock()) {
        listeners->byId.erase(id_);
    }
    listeners_.reset();
}

ChangeNotifier::ChangeNotifier() : listeners_(std::make_shared<Listeners>()) {}

void ChangeNotifier::notify(const Frame& frame) {
    // Nothing in the app listens: a put makes no event it would drop at once.
    if (closed_ || listeners_->byId.empty()) {
        return;
    }
    notify(BoxEvent{frame.key(),
                    frame.deleted() ? std::nullopt : std::optional<Value>(frame.value())});
}

void ChangeNotifier::notify(BoxEvent event) {
    if (closed_ || listeners_->byId.empty()) {
        return;
    }
    // Only the listeners present now receive the event.
    const std::uint64_t firstLaterId = listeners_->nextId;
    // Queued, so listeners run on a later event-loop turn rather than inside the `notify` call.
    // Queuing through `context_` ties the captured `this` to the notifier's lifetime.
    QMetaObject::invokeMethod(
        &context_, [this, event = std::move(event), firstLaterId] { deliver(event, firstLaterId); },
        Qt::QueuedConnection);
}

ChangeNotifier::Subscription ChangeNotifier::watch(Listener listener) {
    const std::uint64_t id = listeners_->nextId++;
    listeners_->byId.emplace(id, std::move(listener));
    return Subscription(listeners_, id);
}

QCoro::Task<> ChangeNotifier::close() {
    closed_ = true;
    co_return;
}

void ChangeNotifier::deliver(const BoxEvent& event, std::uint64_t firstLaterId) {
    auto& byId = listeners_->byId;
    auto entry = byId.begin();
    // Ids below `firstLaterId` existed when the event was queued. A listener added since, even by
    // one running here, has a larger id and is skipped.
    while (entry != byId.end() && entry->first < firstLaterId) {
        const std::uint64_t id = entry->first;
        // A copy, since the listener may end its own subscription while it runs.
        const Listener listener = entry->second;
        listener(event);
        // Searching past the id instead of advancing `entry` keeps the walk valid when a listener
        // erased its own or other entries.
        entry = byId.upper_bound(id);
    }
}

}  // namespace arvex
