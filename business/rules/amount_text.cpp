#include "rules/amount_text.h"

#include "rules/fixed_point.h"
#include "rules/target_text.h"

#include <cmath>

namespace tavrel {

namespace {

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
