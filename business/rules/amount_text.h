#pragma once

#include <QString>

namespace tavrel {

// The amount in a field's text, or `fallback` when the text holds no number. Commas are
// removed and surrounding Unicode white space (U+3000 and U+FEFF included) is trimmed; what
// is left must be an ASCII decimal number with optional sign, point and exponent ("5.",
// ".5", "1e3"), or Infinity or NaN with an optional sign. Too large a number reads as an
// infinity. Never throws for any text.
double parseYen(const QString& text, double fallback);

// "¥" followed by the amount rounded to whole yen, digits grouped by three with commas:
// "¥1,000,000", "¥-123,456", "¥1e+21", "¥NaN".
QString yen(double amount);

// The fraction as a percentage with one decimal: 0.14 gives "14.0%", -0.0004 gives "-0.0%".
QString pct(double fraction);

// An amount as the home screen keeps it: infinities, NaN and values below zero become 0.
double acceptAmount(double amount);

}  // namespace tavrel
