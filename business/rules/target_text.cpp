/*
 * Parses a target's text into a double. The text is trimmed and must be ASCII, with at most one
 * sign, then Infinity, NaN or a decimal number. The decimal form is checked by hand before
 * std::from_chars converts it. A number out of range becomes infinity or zero, chosen by its
 * decimal order of magnitude.
 */
#include "rules/target_text.h"

#include "rules/white_space.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal order of magnitude of digits[.digits][e[sign]digits], only to tell an overflow
// from an underflow: the exponent is clamped far beyond the range of a double.
long long orderOfMagnitude(const std::string& number) {
    long long order = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    std::size_t i = 0;
    // Integer digits from the first significant one each raise the order, and zeros right after
    // the point lower it. "0.001" gives -2 and "120" gives 3.
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            seenPoint = true;
        } else if (number[i] != '0' || seenSignificant) {
            seenSignificant = true;
            if (!seenPoint) {
                ++order;
            }
        } else if (seenPoint) {
            --order;
        }
    }
    if (i < number.size()) {
        ++i;
        // isUnsignedDecimal has already required digits after the e, so number[i] lies inside the
        // string.
        const bool negative = number[i] == '-';
        if (number[i] == '-' || number[i] == '+') {
            ++i;
        }
        long long exponent = 0;
        // The cap keeps a long exponent from overflowing long long; an order that large already
        // decides the result.
        for (; i < number.size() && exponent < 100000; ++i) {
            exponent = exponent * 10 + (number[i] - '0');
        }
        order += negative ? -exponent : exponent;
    }
    return order;
}

// An unsigned decimal number: digits with an optional point and at least one digit, then
// an optional exponent.
bool isUnsignedDecimal(const std::string& number) {
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    for (; i < number.size() && isDigit(number[i]); ++i) {
        ++mantissaDigits;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && isDigit(number[i]); ++i) {
            ++mantissaDigits;
        }
    }
    // Rejects a lone point and the empty text, while "5." and ".5" pass.
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            ++i;
        }
        const std::size_t exponentStart = i;
        for (; i < number.size() && isDigit(number[i]); ++i) {
        }
        if (i == exponentStart) {
            return false;
        }
    }
    // Anything after the number, as in "5x" or "1e3.5", makes it no number.
    return i == number.size();
}

std::optional<double> unsignedNumber(const std::string& number) {
    // Only these exact spellings count: "infinity" or "Inf" is no number.
    if (number == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (number == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (!isUnsignedDecimal(number)) {
        return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    // An overflow and an underflow both land here. "1e400" has order 401 and becomes infinity, and
    // "1e-400" has order -399 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        return orderOfMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (result.ec != std::errc{} || result.ptr != number.data() + number.size()) {
        throw std::logic_error("a checked decimal number did not convert: " + number);
    }
    return value;
}

}  // namespace

std::optional<double> parseTarget(QStringView text) {
    std::string ascii;
    for (const QChar c : trimWhiteSpace(text)) {
        // A character outside ASCII anywhere, such as a full-width digit, makes the text no
        // number.
        if (c.unicode() > 0x7F) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    // Only one sign is taken off, so "--5" and "+-5" reach unsignedNumber with a sign left and are
    // rejected.
    const bool negative = !ascii.empty() && ascii.front() == '-';
    if (!ascii.empty() && (ascii.front() == '-' || ascii.front() == '+')) {
        ascii.erase(0, 1);
    }
    const std::optional<double> magnitude = unsignedNumber(ascii);
    if (!magnitude) {
        return std::nullopt;
    }
    // The minus applies to every magnitude: "-Infinity" gives negative infinity and "-0" gives
    // negative zero.
    return negative ? -*magnitude : *magnitude;
}

}  // namespace tavrel
