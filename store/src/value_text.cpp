#include "arvex/value.h"

#include "arvex/arvex_list.h"

#include <charconv>
#include <chrono>
#include <cmath>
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
    // "d.ddde±x": the significant digits and the decimal exponent.
    std::string digits;
    const char* cursor = scientific;
    for (; cursor != end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            digits.push_back(*cursor);
        }
    }
    int exponent = 0;
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, exponent);
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;

    std::string text = number < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        text += digits + std::string(static_cast<std::size_t>(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        text += digits.substr(0, static_cast<std::size_t>(n)) + "." +
                digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        text += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        text += digits.substr(0, 1);
        if (k > 1) {
            text += "." + digits.substr(1);
        }
        text += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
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

    QString text = QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
                       .arg(padded(year, year > 9999 ? 6 : 4), padded(month, 2), padded(day, 2),
                            padded(hour, 2), padded(minute, 2), padded(second, 2),
                            padded(fraction / 1000, 3));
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
