#include "rules/fixed_point.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavrel {

namespace {

// Every finite double below 1e21 has at most 21 integer digits and at most 1074 fractional
// digits, so this many fractional digits print its value exactly.
constexpr int exactFractionDigits = 1074;

QString exponentForm(double value) {
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (end.ec != std::errc{}) {
        throw std::logic_error("shortest scientific form does not fit its buffer");
    }
    return QString::fromLatin1(text, end.ptr - text);
}

// "ddd.ddd…" of the exact magnitude, rounded half away from zero to `decimals` digits.
std::string roundedMagnitude(double magnitude, int decimals) {
    char exact[24 + exactFractionDigits];
    const auto end = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::fixed,
                                   exactFractionDigits);
    if (end.ec != std::errc{}) {
        throw std::logic_error("exact fixed form does not fit its buffer");
    }
    const std::string digits(exact, end.ptr);
    const std::size_t point = digits.find('.');
    const std::size_t kept = point + static_cast<std::size_t>(decimals) + 1;

    // The expansion is exact, so the first dropped digit alone decides: 5 or more means at
    // least halfway, which rounds up.
    std::string text = digits.substr(0, decimals == 0 ? point : kept);
    if (digits[kept] >= '5') {
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.') {
                continue;
            }
            if (text[i] != '9') {
                ++text[i];
                return text;
            }
            text[i] = '0';
        }
        text.insert(text.begin(), '1');
    }
    return text;
}

}  // namespace

QString fixedPoint(double value, int decimals) {
    if (decimals < 0 || decimals > 20) {
        throw std::invalid_argument("fixedPoint: decimals must be within 0 and 20, got " +
                                    std::to_string(decimals));
    }
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::fabs(value) >= 1e21) {
        return exponentForm(value);
    }
    const std::string magnitude = roundedMagnitude(std::fabs(value), decimals);
    const QString text = QString::fromLatin1(magnitude.data(), magnitude.size());
    return std::signbit(value) ? u'-' + text : text;
}

}  // namespace tavrel
