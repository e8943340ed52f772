#pragma once

#include "app_runner.h"
#include "scoped_home.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <utility>

namespace tavrel::testing {

// One run of the app for the tests of a window suite: a home folder of its own, and so a box
// folder of its own, the runner started there, and whether a frame showed the home page alone.
// A derived run's own members are made after the home folder and before the app starts, so their
// initializers (or its constructor) may store boxes for the app to find.
struct AppRun {
    desktop::testing::ScopedHome home;
    std::unique_ptr<AppRunner> runner;
    bool reachedHome = false;
};

// Makes a `Run`, starts the app in its home with the report `name` (and the variables of `extra`
// in its environment) and, once the home page shows alone, hands the run and its runner to
// `steps`; then ends the runner, whatever they reached.
template <typename Run, typename Steps>
std::unique_ptr<Run> runFromHome(const QString& name, Steps&& steps,
                                 const QProcessEnvironment& extra = QProcessEnvironment()) {
    auto run = std::make_unique<Run>();
    run->runner = std::make_unique<AppRunner>(run->home.path(), name, extra);
    run->reachedHome = run->runner->waitForHomePageAlone();
    if (run->reachedHome) {
        std::forward<Steps>(steps)(*run, *run->runner);
    }
    run->runner->finish();
    return run;
}

}  // namespace tavrel::testing
