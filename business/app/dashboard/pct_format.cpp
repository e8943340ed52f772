/*
 * Wraps an ICU DecimalFormat that is built once from the pattern "0.0%" with en_US symbols. format
 * passes a fraction through it and copies the result into a QString.
 */
#include "app/dashboard/pct_format.h"

#include "app/dashboard/icu_status.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>

namespace tavrel {

PctFormat::PctFormat() {
    UErrorCode status = U_ZERO_ERROR;
    auto* symbols = new icu::DecimalFormatSymbols(icu::Locale("en_US"), status);
    checkIcuStatus(status, "Cannot load the number symbols of en_US");
    // The format adopts the symbols, also when it fails.
    format_ = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"0.0%"), symbols, status);
    checkIcuStatus(status, "Cannot make the number format 0.0%");
}

PctFormat::~PctFormat() = default;

QString PctFormat::format(double fraction) const {
    icu::UnicodeString text;
    format_->format(fraction, text);
    // ICU's UnicodeString and QString both hold UTF-16, so the buffer is copied unit for unit,
    // with its length.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace tavrel
