/*
 * Builds the advice text from the gross and operating margins. A lead-in chosen by the tone's
 * index shows both margins as percentages with one decimal. A sentence picked by thresholds on the
 * margins follows.
 */
#include "rules/advice_engine.h"

#include "rules/fixed_point.h"

namespace tavrel {

namespace {

// Comparisons with NaN are false, so NaN margins fall through to the last sentence.
QString baseSentence(double gm, double om) {
    // An operating margin of 10% or more comes first: gm 0.25 with om 0.12 still gets the healthy
    // sentence.
    if (om >= 0.10) {
        return QStringLiteral(u"健全な利益率です。人件費と経費の推移を引き続き確認しましょう。");
    }
    if (gm < 0.30) {
        return QStringLiteral(u"粗利率が低めです。仕入れコストや販売構成を見直しましょう。");
    }
    return QStringLiteral(u"経費や人件費の流出に注意しましょう。少しの調整で改善できます。");
}

QString leadIn(CoachTone tone, const QString& g, const QString& o) {
    const int index = coachToneIndex(tone);
    // Index 2 (hot) gets the energetic lead-in and 1 (gentle) the friendly one. Index 0 (dry) gets
    // only the figures, ended by a dash that runs into the sentence.
    if (index > 1) {
        return QStringLiteral(u"勢いあります！GM ") + g + QStringLiteral(u"%、OM ") + o +
               QStringLiteral(u"%。");
    }
    if (index > 0) {
        return QStringLiteral(u"良い結果です。GM ") + g + QStringLiteral(u"%、OM ") + o +
               QStringLiteral(u"%。");
    }
    return QStringLiteral(u"GM ") + g + QStringLiteral(u"% / OM ") + o + QStringLiteral(u"% — ");
}

}  // namespace

QString AdviceEngine::generate(const KpiMap& kpi, CoachTone tone) {
    const double gm = kpi.at(u"gm");
    const double om = kpi.at(u"om");
    // Example: gm 0.354 and om 0.1 give "35.4" and "10.0" in the lead-in.
    return leadIn(tone, fixedPoint(gm * 100, 1), fixedPoint(om * 100, 1)) + baseSentence(gm, om);
}

}  // namespace tavrel
