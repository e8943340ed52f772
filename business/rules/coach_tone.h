#pragma once

#include <QString>

namespace tavrel {

// The coaching tones of the advice; the value is the tone's index.
enum class CoachTone { dry = 0, gentle = 1, hot = 2 };

// 0 for dry, 1 for gentle, 2 for hot.
int coachToneIndex(CoachTone tone);

// "dry", "gentle" or "hot": the form a saved log stores.
QString coachToneName(CoachTone tone);

// The label of the tone's segment on the home screen.
QString coachToneLabel(CoachTone tone);

// "CoachTone." followed by the name, e.g. "CoachTone.hot".
QString toString(CoachTone tone);

}  // namespace tavrel
