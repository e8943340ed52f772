#pragma once

#include <QStringView>

#include <optional>

namespace tavrel {

// The number in a target's text, or nothing when the text holds none. White space at both ends
// (see trimWhiteSpace) is ignored; what is left must be an ASCII decimal number with optional
// sign, point and exponent ("5.", ".5", "1e-1", "+2E3"), or Infinity or NaN with an optional
// sign. No range is checked: "-1" reads as -1, and too large a number as an infinity. Never
// throws for any text.
std::optional<double> parseTarget(QStringView text);

}  // namespace tavrel
