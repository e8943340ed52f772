/*
 * Builds the engine's C properties from an EngineProject, creates the engine and hands it to a
 * view controller. It wraps the engine in a UiEngine only when both steps succeed; the other
 * methods forward to the C view-controller interface.
 */
#include "desktop/view_controller.h"

#include <string>
#include <vector>

namespace desktop {

ViewController::ViewController(int width, int height, const EngineProject& project) {
    // These pointers borrow from the project's strings, so the project must stay unchanged while
    // DesktopEngineCreate runs.
    std::vector<const char*> arguments;
    arguments.reserve(project.entry_arguments.size());
    for (const std::string& argument : project.entry_arguments) {
        arguments.push_back(argument.c_str());
    }
    // The properties are filled in order: the three paths, the entry routine, the argument count
    // and pointer, then both engine settings.
    const DesktopEngineProperties properties{
        project.assets_path.c_str(),
        project.icu_data_path.c_str(),
        project.application_library_path.c_str(),
        project.entry_routine.c_str(),
        static_cast<int>(arguments.size()),
        arguments.empty() ? nullptr : arguments.data(),
        project.engine_setting_1,
        project.engine_setting_2,
    };
    const DesktopEngineRef engine = DesktopEngineCreate(&properties);
    if (!engine) {
        // On either failure controller_ stays null, so View() returns null and
        // HandleTopLevelWindowProc offers nothing to the engine.
        return;
    }
    // The controller takes the engine over, and destroys it when no view can be made.
    controller_ = DesktopViewControllerCreate(width, height, engine);
    if (!controller_) {
        return;
    }
    // Set last, so Engine() is non-null only when a view controller exists.
    engine_.reset(new UiEngine(engine));
}

ViewController::~ViewController() {
    DesktopViewControllerDestroy(controller_);
}

DesktopViewRef ViewController::View() const {
    return controller_ ? DesktopViewControllerGetView(controller_) : nullptr;
}

void ViewController::ForceRedraw() {
    DesktopViewControllerForceRedraw(controller_);
}

std::optional<LRESULT> ViewController::HandleTopLevelWindowProc(HWND window, UINT message,
                                                                WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // result is read only when the engine reports that it handled the message.
    if (controller_ != nullptr && DesktopViewControllerHandleTopLevelWindowProc(
                                      controller_, window, message, wparam, lparam, &result)) {
        return result;
    }
    return std::nullopt;
}

}  // namespace desktop
