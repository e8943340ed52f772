#include "arvex/value.h"

#include "arvex/arvex_list.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace arvex {

QString doubleToString(double number) {
    if (std::isnan(number)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(number)) {
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    if (number == 0.0) {
        return std::signbit(number) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    }

    char scientific[64];
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(number),
                                   std::chars_format::scientific)
                         .ptr;
    // "d.ddde±x": the significant digits (at most 17) and the decimal exponent.
    char digits[24];
    int k = 0;
    const char* cursor = scientific;
    for (; cursor != end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            digits[k++] = *cursor;
        }
    }
    int exponent = 0;
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, exponent);
    const int n = exponent + 1;

    // Built in place: the preview of years of logs writes this for every amount.
    char text[48];
    char* out = text;
    const auto put = [&out](const char* from, int count) {
        std::memcpy(out, from, static_cast<std::size_t>(count));
        out += count;
    };
    const auto zeros = [&out](int count) {
        std::memset(out, '0', static_cast<std::size_t>(count));
        out += count;
    };
    if (number < 0) {
        *out++ = '-';
    }
    if (k <= n && n <= 21) {
        put(digits, k);
        zeros(n - k);
        put(".0", 2);
    } else if (0 < n && n <= 21) {
        put(digits, n);
        *out++ = '.';
        put(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        put("0.", 2);
        zeros(-n);
        put(digits, k);
    } else {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = '.';
            put(digits + 1, k - 1);
        }
        put(n - 1 >= 0 ? "e+" : "e-", 2);
        out = std::to_chars(out, text + sizeof text, std::abs(n - 1)).ptr;
    }
    return QString::fromLatin1(text, static_cast<qsizetype>(out - text));
}

namespace {

QString padded(long long number, int width) {
    const QString digits = QString::number(std::llabs(number)).rightJustified(width, u'0');
    return number < 0 ? u'-' + digits : digits;
}

struct CivilDate {
    long long year;
    unsigned month;
    unsigned day;
};

// The proleptic Gregorian date of a day count since 1970-01-01, for every stored date-time:
// std::chrono's calendar stops at the years ±32767. Counts in eras of 400 years, each
// 146097 days long, with years starting on 1 March so that the leap day comes last.
CivilDate civilFromDays(long long days) {
    const long long shifted = days + 719468;  // from 0000-03-01
    const long long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const long long dayOfEra = shifted - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const auto month =
        static_cast<unsigned>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// The quotient rounded towards the past and the remainder that goes with it, 0 to divisor - 1,
// for every dividend. REQUIRES: divisor > 0.
struct FloorDivision {
    std::int64_t quotient;
    std::int64_t remainder;
};
FloorDivision floorDivide(std::int64_t dividend, std::int64_t divisor) {
    assert(divisor > 0);
    FloorDivision division{dividend / divisor, dividend % divisor};
    if (division.remainder < 0) {
        --division.quotient;
        division.remainder += divisor;
    }
    return division;
}

// "1970-01-01 00:00:00.000Z": the calendar fields in UTC or in local time, microseconds
// only when there are any. Counted in plain integers, which hold every microsecond count.
QString dateTimeToString(const DateTime& dateTime) {
    const auto [wholeSeconds, fraction] = floorDivide(dateTime.microsecondsSinceEpoch, 1'000'000);

    long long year;
    unsigned month, day, hour, minute, second;
    if (dateTime.isUtc) {
        const auto [days, secondOfDay] = floorDivide(wholeSeconds, 86'400);
        const CivilDate civil = civilFromDays(days);
        year = civil.year;
        month = civil.month;
        day = civil.day;
        hour = static_cast<unsigned>(secondOfDay / 3600);
        minute = static_cast<unsigned>(secondOfDay / 60 % 60);
        second = static_cast<unsigned>(secondOfDay % 60);
    } else {
        const std::time_t seconds = wholeSeconds;
        std::tm local{};
        // Cannot fail: the years of int64 microseconds lie far within the int of tm_year.
        localtime_r(&seconds, &local);
        year = local.tm_year + 1900LL;
        month = static_cast<unsigned>(local.tm_mon + 1);
        day = static_cast<unsigned>(local.tm_mday);
        hour = static_cast<unsigned>(local.tm_hour);
        minute = static_cast<unsigned>(local.tm_min);
        second = static_cast<unsigned>(local.tm_sec);
    }

    QString text =
        QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
            .arg(padded(year, year > 9999 ? 6 : 4), padded(month, 2), padded(day, 2),
                 padded(hour, 2), padded(minute, 2), padded(second, 2), padded(fraction / 1000, 3));
    if (fraction % 1000 != 0) {
        text += padded(fraction % 1000, 3);
    }
    if (dateTime.isUtc) {
        text += u'Z';
    }
    return text;
}

// The text of a value that holds no list and no map.
QString scalarText(const Value& value) {
    return value.visit([](const auto& held) -> QString {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
            return QStringLiteral("null");
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
            return QString::number(held);
        } else if constexpr (std::is_same_v<Held, double>) {
            return doubleToString(held);
        } else if constexpr (std::is_same_v<Held, bool>) {
            return held ? QStringLiteral("true") : QStringLiteral("false");
        } else if constexpr (std::is_same_v<Held, QString>) {
            return held;
        } else if constexpr (std::is_same_v<Held, ListRef> || std::is_same_v<Held, MapRef>) {
            return QString();
        } else if constexpr (std::is_base_of_v<DateTime, Held>) {
            return dateTimeToString(held);
        } else if constexpr (std::is_same_v<Held, BigInt>) {
            return QString::fromStdString(held.get_str(10));
        } else if constexpr (std::is_same_v<Held, ArvexListRef>) {
            return held->toString();
        } else {
            return QStringLiteral("Instance of '%1'").arg(QString::fromStdString(held->typeName()));
        }
    });
}

}  // namespace

// Lists and maps are walked with a stack of their own, not by recursion, so that the text of
// a deeply nested value does not run out of the thread's stack.
QString Value::toString() const {
    // A list or map being written, and the next of its parts: an element, or for a map an entry's
    // key (even) or value (odd).
    struct Open {
        const Value* container;
        std::size_t next;
    };
    std::vector<Open> open;
    QString text;
    const auto begin = [&open, &text](const Value& value) {
        if (value.holds<ListRef>()) {
            text += u'[';
            open.push_back({&value, 0});
        } else if (value.holds<MapRef>()) {
            text += u'{';
            open.push_back({&value, 0});
        } else {
            text += scalarText(value);
        }
    };

    begin(*this);
    while (!open.empty()) {
        Open& top = open.back();
        const std::size_t part = top.next++;
        if (top.container->holds<ListRef>()) {
            const List& list = *top.container->asList();
            if (part == list.size()) {
                text += u']';
                open.pop_back();
                continue;
            }
            if (part > 0) {
                text += QStringLiteral(", ");
            }
            // Only a general list holds lists and maps, which stay open by their place: the
            // elements of the other lists are scalars, written from a copy.
            if (list.elementType() == ElementType::any) {
                begin(list.values()[part]);
            } else {
                text += scalarText(list[part]);
            }
        } else {
            const Map& map = *top.container->asMap();
            if (part == 2 * map.size()) {
                text += u'}';
                open.pop_back();
                continue;
            }
            if (part % 2 == 0) {
                if (part > 0) {
                    text += QStringLiteral(", ");
                }
                begin(map.keyAt(part / 2));
            } else {
                text += QStringLiteral(": ");
                begin(map.valueAt(part / 2));
            }
        }
    }
    return text;
}

}  // namespace arvex
