#include "rules/amount_text.h"

#include "rules/fixed_point.h"
#include "rules/target_text.h"

#include <cmath>

namespace tavrel {

namespace {

// Groups every run of digits by threes from its right end: what replacing
// \B(?=(\d{3})+(?!\d)) with "," does to fixedPoint's texts, where no digit follows a letter.
QString groupedByThousands(const QString& text) {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QString grouped;
    grouped.reserve(text.size() + text.size() / 3);
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (isDigit(text[position])) {
            qsizetype runEnd = position;
            while (runEnd < text.size() && isDigit(text[runEnd])) {
                ++runEnd;
            }
            for (qsizetype digit = position; digit < runEnd; ++digit) {
                if (digit > position && (runEnd - digit) % 3 == 0) {
                    grouped += u',';
                }
                grouped += text[digit];
            }
            position = runEnd - 1;
        } else {
            grouped += text[position];
        }
    }
    return grouped;
}

}  // namespace

double parseYen(const QString& text, double fallback) {
    // An amount is read as a target is, once its grouping commas are gone.
    QString withoutCommas = text;
    withoutCommas.remove(u',');
    return parseTarget(withoutCommas).value_or(fallback);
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
