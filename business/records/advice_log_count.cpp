/*
 * Counts the advice logs by the length of box "adviceLogs".
 */
#include "records/advice_log_count.h"

#include "records/app_boxes.h"

#include "arvex/box.h"

namespace tavrel {

std::size_t adviceLogCount() {
    return adviceLogsBox()->length();
}

}  // namespace tavrel
