/*
 * Tests that computeKpi turns four amounts into profits and margins, stored under gp, op, gm and
 * om in that order, and that AdviceEngine::generate and pct write the expected Japanese advice and
 * percent text for each coach tone. The parameterised cases cover zero, negative-zero and NaN
 * sales and margins that sit exactly on the boundaries between advice texts. The plain tests pin
 * the order of the subtractions and how KpiMap looks up and replaces keys.
 */
#include "named_case.h"
#include "qstring_printer.h"
#include "rules/advice_engine.h"
#include "rules/amount_text.h"
#include "rules/kpi.h"
#include "same_double.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace tavrel {
namespace {

using testing::sameDouble;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// These are the three closing sentences of the advice. Each case's expected text is its tone's
// opening with the two margins, followed by one of them.
const QString healthy =
    QStringLiteral(u"健全な利益率です。人件費と経費の推移を引き続き確認しましょう。");
const QString lowGross =
    QStringLiteral(u"粗利率が低めです。仕入れコストや販売構成を見直しましょう。");
const QString watchCosts =
    QStringLiteral(u"経費や人件費の流出に注意しましょう。少しの調整で改善できます。");

// gp, op, gm and om are the expected figures, and omPercent is the expected pct text of the
// operating margin.
struct AdviceCase : arvex::testing::NamedCase {
    AdviceInput input;
    double gp, op, gm, om;
    CoachTone tone;
    QString advice;
    QString omPercent;
};

class Advice : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(Advice, FiguresAndTextFollowFromTheAmounts) {
    const AdviceCase& c = GetParam();
    const KpiMap kpi = computeKpi(c.input);

    // The entries must come out in this order, not just be present, so the order of insertion in
    // computeKpi is part of what is checked.
    ASSERT_EQ(kpi.entries().size(), 4u);
    EXPECT_EQ(kpi.entries()[0].first, QStringLiteral("gp"));
    EXPECT_EQ(kpi.entries()[1].first, QStringLiteral("op"));
    EXPECT_EQ(kpi.entries()[2].first, QStringLiteral("gm"));
    EXPECT_EQ(kpi.entries()[3].first, QStringLiteral("om"));
    EXPECT_TRUE(sameDouble(kpi.at(u"gp"), c.gp));
    EXPECT_TRUE(sameDouble(kpi.at(u"op"), c.op));
    EXPECT_TRUE(sameDouble(kpi.at(u"gm"), c.gm));
    EXPECT_TRUE(sameDouble(kpi.at(u"om"), c.om));

    EXPECT_EQ(AdviceEngine::generate(kpi, c.tone), c.advice);
    EXPECT_EQ(pct(kpi.at(u"om")), c.omPercent);
}

// Sales of 1,000,000 less cost of goods of 600,000 give gp 400,000; less labour 180,000 and
// expenses 80,000 give op 140,000, so gm is 0.4 and om is 0.14.
const AdviceInput startAmounts{1000000, 600000, 180000, 80000};

// The expected texts follow one rule: gm below 0.3 gives lowGross; otherwise om of 0.1 or more
// gives healthy; everything else, NaN included, gives watchCosts. With zero sales the margins are
// 0 rather than a division result. In the negative-zero case -0.0 minus 0 stays -0.0 for gp and
// op. In the small-loss case, 100,000 − 60,000 − 30,000 − 10,040 is −40, so om is −0.0004 and
// shows as "-0.0%".
INSTANTIATE_TEST_SUITE_P(
    Cases, Advice,
    ::testing::Values(
        AdviceCase{"StartAmountsGentle", startAmounts, 400000, 140000, 0.4, 0.14, CoachTone::gentle,
                   QStringLiteral(u"良い結果です。GM 40.0%\u3001OM 14.0%\u3002") + healthy,
                   QStringLiteral("14.0%")},
        AdviceCase{"StartAmountsHot", startAmounts, 400000, 140000, 0.4, 0.14, CoachTone::hot,
                   QStringLiteral(u"勢いあります\uFF01GM 40.0%\u3001OM 14.0%\u3002") + healthy,
                   QStringLiteral("14.0%")},
        AdviceCase{"StartAmountsDry", startAmounts, 400000, 140000, 0.4, 0.14, CoachTone::dry,
                   QStringLiteral(u"GM 40.0% / OM 14.0% \u2014 ") + healthy,
                   QStringLiteral("14.0%")},
        AdviceCase{"ZeroSalesGiveZeroMargins",
                   {0, 600000, 180000, 80000},
                   -600000,
                   -860000,
                   0,
                   0,
                   CoachTone::dry,
                   QStringLiteral(u"GM 0.0% / OM 0.0% \u2014 ") + lowGross,
                   QStringLiteral("0.0%")},
        AdviceCase{"NegativeZeroSalesCountAsZero",
                   {-0.0, 0, 0, 0},
                   -0.0,
                   -0.0,
                   0,
                   0,
                   CoachTone::gentle,
                   QStringLiteral(u"良い結果です。GM 0.0%\u3001OM 0.0%\u3002") + lowGross,
                   QStringLiteral("0.0%")},
        AdviceCase{"NaNSalesGiveNaNEverywhere",
                   {nan, 600000, 180000, 80000},
                   nan,
                   nan,
                   nan,
                   nan,
                   CoachTone::hot,
                   QStringLiteral(u"勢いあります\uFF01GM NaN%\u3001OM NaN%\u3002") + watchCosts,
                   QStringLiteral("NaN%")},
        AdviceCase{"OperatingMarginOfExactlyTenPercentIsHealthy",
                   {1000000, 750000, 100000, 50000},
                   250000,
                   100000,
                   0.25,
                   0.10,
                   CoachTone::gentle,
                   QStringLiteral(u"良い結果です。GM 25.0%\u3001OM 10.0%\u3002") + healthy,
                   QStringLiteral("10.0%")},
        AdviceCase{"GrossMarginOfExactlyThirtyPercentIsNotLow",
                   {1000000, 700000, 180000, 80000},
                   300000,
                   40000,
                   0.30,
                   0.04,
                   CoachTone::dry,
                   QStringLiteral(u"GM 30.0% / OM 4.0% \u2014 ") + watchCosts,
                   QStringLiteral("4.0%")},
        AdviceCase{"SmallLossKeepsItsMinusSign",
                   {100000, 60000, 30000, 10040},
                   40000,
                   -40,
                   0.4,
                   -0.0004,
                   CoachTone::gentle,
                   QStringLiteral(u"良い結果です。GM 40.0%\u3001OM -0.0%\u3002") + watchCosts,
                   QStringLiteral("-0.0%")}),
    arvex::testing::caseName);

TEST(KpiArithmetic, SubtractsLabourBeforeExpenses) {
    // Near 1e16 doubles are 2 apart, so each subtraction rounds: labour first gives
    // 1e16 - 2, expenses first or both at once give 1e16 - 4.
    const KpiMap kpi = computeKpi({1e16, 0, 1, 2});
    EXPECT_EQ(kpi.at(u"op"), 9999999999999998.0);
}

// Both a direct lookup of a key that is missing and generate, which reads that key, throw
// out_of_range rather than returning a default.
TEST(KpiMapLookup, MissingKeyThrows) {
    KpiMap kpi;
    kpi.set(QStringLiteral("gm"), 0.5);
    EXPECT_THROW(kpi.at(u"om"), std::out_of_range);
    EXPECT_THROW(AdviceEngine::generate(kpi, CoachTone::dry), std::out_of_range);
}

// Setting a key a second time replaces its value where it stands, so the map neither grows nor
// moves "gp" behind "op".
TEST(KpiMapLookup, SettingAKeyAgainKeepsItsPlace) {
    KpiMap kpi;
    kpi.set(QStringLiteral("gp"), 1);
    kpi.set(QStringLiteral("op"), 2);
    kpi.set(QStringLiteral("gp"), 3);
    ASSERT_EQ(kpi.entries().size(), 2u);
    EXPECT_EQ(kpi.entries()[0], KpiMap::Entry(QStringLiteral("gp"), 3));
    EXPECT_EQ(kpi.at(u"op"), 2);
}

}  // namespace
}  // namespace tavrel
