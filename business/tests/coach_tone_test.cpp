/*
 * Checks that each coach tone maps to its index, its name, its Japanese label and its printed
 * text. The NamedCase base supplies the name field, which also names each generated case through
 * caseName.
 */
#include "rules/coach_tone.h"
#include "named_case.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

struct ToneCase : arvex::testing::NamedCase {
    CoachTone tone;
    int index;
    QString label;
    const char* text;
};

class Tone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tone, HasItsIndexNameLabelAndText) {
    const ToneCase& c = GetParam();
    EXPECT_EQ(coachToneIndex(c.tone), c.index);
    // The case's own name is also the expected tone name, so renaming a case changes what this
    // line checks.
    EXPECT_EQ(coachToneName(c.tone), QLatin1StringView(c.name));
    EXPECT_EQ(coachToneLabel(c.tone), c.label);
    EXPECT_EQ(toString(c.tone), QLatin1StringView(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Tones, Tone,
    ::testing::Values(
        ToneCase{"dry", CoachTone::dry, 0, QStringLiteral(u"ドライ"), "CoachTone.dry"},
        ToneCase{"gentle", CoachTone::gentle, 1, QStringLiteral(u"やさしい"), "CoachTone.gentle"},
        ToneCase{"hot", CoachTone::hot, 2, QStringLiteral(u"熱血"), "CoachTone.hot"}),
    arvex::testing::caseName);

}  // namespace
}  // namespace tavrel
