#pragma once

#include "desktop_engine.h"

#include <QString>

class QQuickView;

namespace desktop {

// The engine as the application that it runs sees it; the toolkit binding's only way in.
class DESKTOP_ENGINE_API RunningEngine {
  public:
    // The engine of this process, or null when none exists.
    static RunningEngine* current();

    // The view that the application draws into; null until a view controller takes the engine.
    virtual QQuickView* view() const = 0;
    // Absolute path of the assets folder.
    virtual QString assetsPath() const = 0;
    // The application side's messenger.
    virtual DesktopMessengerRef messenger() = 0;
    // Asks for a frame of the view. A view that its host has not shown yet is mapped at
    // opacity 0 first, so that Qt can draw into it and the host sees the first frame.
    virtual void scheduleFrame() = 0;
    // Hears from the toolkit's handler of uncaught errors. While the application has asked for
    // no frame yet, such an error ended its start-up and nothing will ever be drawn: the run
    // ends with exit status 1 (the host's event loop returns it), the window never shown. An
    // error after that, or in an engine whose entry routine never ran, changes nothing.
    virtual void endRunIfStartFailed() = 0;

  protected:
    RunningEngine() = default;
    ~RunningEngine() = default;
};

}  // namespace desktop
