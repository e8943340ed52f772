#pragma once

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tavrel::testing {

// Runs the event loop, timers included, until `done` holds. The bound of 30 s only guards
// against a test that hangs.
inline void runUntil(const std::function<bool()>& done) {
    using namespace std::chrono_literals;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(30s, &loop, &QEventLoop::quit);
    if (!done()) {
        check.start(10ms);
        loop.exec();
    }
}

}  // namespace tavrel::testing
