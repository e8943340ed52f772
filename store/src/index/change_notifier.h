#pragma once

// A box's broadcast stream of index changes. Listeners get each event on a later turn of the
// event loop; an event sent while nobody listens, or after close, is dropped.

#include "arvex/box_event.h"
#include "format/frame.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace arvex {

class ChangeNotifier {
    struct Listeners;

  public:
    using Listener = std::function<void(const BoxEvent&)>;

    // Keeps a listener subscribed for as long as it lives; it may outlive the notifier.
    class Subscription {
      public:
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();

      private:
        friend class ChangeNotifier;
        Subscription(std::weak_ptr<Listeners> listeners, std::uint64_t id);
        void unsubscribe();

        std::weak_ptr<Listeners> listeners_;
        std::uint64_t id_;
    };

    ChangeNotifier();

    // An event with the frame's key and value; a tombstone's event carries no value.
    void notify(const Frame& frame);
    void notify(BoxEvent event);

    // The listener receives every event sent from now on until the subscription is dropped.
    Subscription watch(Listener listener);

    // Completes once the stream is closed. Events already sent are still delivered.
    QCoro::Task<> close();

  private:
    struct Listeners {
        std::map<std::uint64_t, Listener> byId;
        std::uint64_t nextId = 0;
    };

    void deliver(const BoxEvent& event, std::uint64_t firstLaterId);

    std::shared_ptr<Listeners> listeners_;
    bool closed_ = false;
    // Deliveries are queued through this object, so those still pending die with the notifier.
    QObject context_;
};

}  // namespace arvex
