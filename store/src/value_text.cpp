#include "arvex/value.h"

#include "arvex/arvex_list.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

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

// "1970-01-01 00:00:00.000Z": the calendar fields in UTC or in local time, microseconds
// only when there are any.
QString dateTimeToString(const DateTime& dateTime) {
    using namespace std::chrono;
    const sys_time<microseconds> instant{microseconds{dateTime.microsecondsSinceEpoch}};
    const sys_seconds wholeSeconds = floor<seconds>(instant);
    const auto fraction = (instant - wholeSeconds).count();

    long long year;
    unsigned month, day, hour, minute, second;
    if (dateTime.isUtc) {
        const sys_days date = floor<days>(wholeSeconds);
        const year_month_day ymd{date};
        const hh_mm_ss clock{wholeSeconds - date};
        year = int(ymd.year());
        month = unsigned(ymd.month());
        day = unsigned(ymd.day());
        hour = static_cast<unsigned>(clock.hours().count());
        minute = static_cast<unsigned>(clock.minutes().count());
        second = static_cast<unsigned>(clock.seconds().count());
    } else {
        const std::time_t seconds = wholeSeconds.time_since_epoch().count();
        std::tm local{};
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

QString joined(const std::vector<Value>& items) {
    QString text = QStringLiteral("[");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += QStringLiteral(", ");
        }
        text += items[i].toString();
    }
    return text + u']';
}

}  // namespace

QString Value::toString() const {
    return std::visit(
        [](const auto& held) -> QString {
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
            } else if constexpr (std::is_same_v<Held, ListRef>) {
                return joined(held->items());
            } else if constexpr (std::is_same_v<Held, MapRef>) {
                QString text = QStringLiteral("{");
                bool first = true;
                for (const auto& [key, value] : *held) {
                    if (!first) {
                        text += QStringLiteral(", ");
                    }
                    first = false;
                    text += key.toString() + QStringLiteral(": ") + value.toString();
                }
                return text + u'}';
            } else if constexpr (std::is_base_of_v<DateTime, Held>) {
                return dateTimeToString(held);
            } else if constexpr (std::is_same_v<Held, BigInt>) {
                return QString::fromStdString(held.get_str(10));
            } else if constexpr (std::is_same_v<Held, ArvexListRef>) {
                return held->toString();
            } else {
                return QStringLiteral("Instance of '%1'")
                    .arg(QString::fromStdString(held->typeName()));
            }
        },
        storage_);
}

}  // namespace arvex
