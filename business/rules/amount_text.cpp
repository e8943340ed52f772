#include "rules/amount_text.h"

#include "rules/fixed_point.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace tavrel {

namespace {

// Unicode White_Space and the byte order mark.
bool isTrimmed(char16_t c) {
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QStringView trimmed(QStringView text) {
    while (!text.isEmpty() && isTrimmed(text.front().unicode())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isTrimmed(text.back().unicode())) {
        text.chop(1);
    }
    return text;
}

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
        const bool negative = number[i] == '-';
        if (number[i] == '-' || number[i] == '+') {
            ++i;
        }
        long long exponent = 0;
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
    return i == number.size();
}

std::optional<double> unsignedNumber(const std::string& number) {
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
    if (result.ec == std::errc::result_out_of_range) {
        return orderOfMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (result.ec != std::errc{} || result.ptr != number.data() + number.size()) {
        throw std::logic_error("a checked decimal number did not convert: " + number);
    }
    return value;
}

// Inserts "," where the ECMAScript pattern \B(?=(\d{3})+(?!\d)) matches: at a position that
// is not a word boundary and is followed by a run of digits whose length is a multiple of 3.
QString groupedByThousands(const QString& text) {
    const auto isWord = [&](qsizetype i) {
        if (i < 0 || i >= text.size()) {
            return false;
        }
        const char16_t c = text[i].unicode();
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               c == u'_';
    };
    const auto isDigitAt = [&](qsizetype i) {
        return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
    };

    QString grouped;
    for (qsizetype position = 0; position <= text.size(); ++position) {
        qsizetype run = 0;
        while (isDigitAt(position + run)) {
            ++run;
        }
        const bool boundary = isWord(position - 1) != isWord(position);
        if (!boundary && run > 0 && run % 3 == 0) {
            grouped += u',';
        }
        if (position < text.size()) {
            grouped += text[position];
        }
    }
    return grouped;
}

}  // namespace

double parseYen(const QString& text, double fallback) {
    QString withoutCommas = text;
    withoutCommas.remove(u',');
    const QStringView number = trimmed(withoutCommas);

    std::string ascii;
    for (const QChar c : number) {
        if (c.unicode() > 0x7F) {
            return fallback;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    const bool negative = !ascii.empty() && ascii.front() == '-';
    if (!ascii.empty() && (ascii.front() == '-' || ascii.front() == '+')) {
        ascii.erase(0, 1);
    }
    const std::optional<double> magnitude = unsignedNumber(ascii);
    if (!magnitude) {
        return fallback;
    }
    return negative ? -*magnitude : *magnitude;
}

QString yen(double amount) {
    return u'¥' + groupedByThousands(fixedPoint(amount, 0));
}

QString pct(double fraction) {
    return fixedPoint(fraction * 100, 1) + u'%';
}

double acceptAmount(double amount) {
    if (!std::isfinite(amount) || amount < 0) {
        return 0;
    }
    return amount;
}

}  // namespace tavrel
