#include "rules/coach_tone.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

struct ToneCase {
    CoachTone tone;
    int index;
    const char* name;
    QString label;
    const char* text;
};

void PrintTo(const ToneCase& c, std::ostream* out) {
    *out << c.name;
}

class Tone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tone, HasItsIndexNameLabelAndText) {
    const ToneCase& c = GetParam();
    EXPECT_EQ(coachToneIndex(c.tone), c.index);
    EXPECT_EQ(coachToneName(c.tone), QLatin1StringView(c.name));
    EXPECT_EQ(coachToneLabel(c.tone), c.label);
    EXPECT_EQ(toString(c.tone), QLatin1StringView(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Tones, Tone,
    ::testing::Values(
        ToneCase{CoachTone::dry, 0, "dry", QStringLiteral(u"ドライ"), "CoachTone.dry"},
        ToneCase{CoachTone::gentle, 1, "gentle", QStringLiteral(u"やさしい"), "CoachTone.gentle"},
        ToneCase{CoachTone::hot, 2, "hot", QStringLiteral(u"熱血"), "CoachTone.hot"}),
    [](const ::testing::TestParamInfo<ToneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrel
