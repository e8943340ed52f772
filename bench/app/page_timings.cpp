#include "page_timings.h"

#include "stopwatch.h"

#include "pages/dashboard/mvp07_dashboard_page_state.h"
#include "pages/settings/mvp04_settings_export_page_state.h"

#include <stdexcept>

namespace tavrel::bench {

double timeDashboardReload(int days, std::int64_t nowMilliseconds) {
    // Made with the system clock, which reloads once already, untimed.
    Mvp07DashboardPageState state;
    state.setClock([nowMilliseconds] { return nowMilliseconds * 1000; });
    const Stopwatch stopwatch;
    state.selectRange(days);
    const double seconds = stopwatch.seconds();
    if (!state.hasData()) {
        throw std::logic_error("the dashboard shows no logs");
    }
    return seconds;
}

CsvPreview timeCsvPreview() {
    Mvp04SettingsExportPageState state;
    const Stopwatch stopwatch;
    // Nothing in the preview waits: the rows are there when the handler returns.
    state.exportCsvPreview();
    const double seconds = stopwatch.seconds();
    const Stopwatch whole;
    const QString text = state.csv();
    const double textSeconds = whole.seconds();
    if (text.isEmpty()) {
        throw std::logic_error("the CSV preview made no text");
    }
    return {seconds, textSeconds, text.size(), text.toUtf8().size()};
}

}  // namespace tavrel::bench
