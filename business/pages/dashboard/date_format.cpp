#include "pages/dashboard/date_format.h"

#include "pages/dashboard/icu_status.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <stdexcept>

namespace tavrel {

DateFormat::DateFormat() {
    UErrorCode status = U_ZERO_ERROR;
    format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"MM/dd"),
                                                      icu::Locale("en_US"), status);
    checkIcuStatus(status, "Cannot make the date format MM/dd");
    // ICU keeps the zone it found first for the whole process; the local time of the dates is
    // the one the platform has now, as for the rest of the app.
    icu::TimeZone* zone = icu::TimeZone::detectHostTimeZone();
    if (zone == nullptr) {
        throw std::runtime_error("Cannot find the local time zone.");
    }
    format_->adoptTimeZone(zone);
}

DateFormat::~DateFormat() = default;

QString DateFormat::format(std::int64_t millisecondsSinceEpoch) const {
    icu::UnicodeString text;
    format_->format(static_cast<UDate>(millisecondsSinceEpoch), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace tavrel
