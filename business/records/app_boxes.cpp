/*
 * Looks up each of the app's two boxes by name through a temporary engine entry object.
 */
#include "records/app_boxes.h"

#include "arvex/arvex.h"

namespace tavrel {

std::shared_ptr<arvex::Box> prefsBox() {
    return arvex::Arvex().box(prefsBoxName);
}

std::shared_ptr<arvex::Box> adviceLogsBox() {
    return arvex::Arvex().box(adviceLogsBoxName);
}

}  // namespace tavrel
