/*
 * Maps each coaching tone to its index, its stored name, its on-screen label and a text for
 * printing. A value outside the three enumerators makes the name, the label and toString throw
 * std::invalid_argument.
 */
#include "rules/coach_tone.h"

#include <stdexcept>
#include <string>

namespace tavrel {

namespace {

[[noreturn]] void throwUnknown(CoachTone tone) {
    throw std::invalid_argument("unknown CoachTone " + std::to_string(static_cast<int>(tone)));
}

}  // namespace

int coachToneIndex(CoachTone tone) {
    // The enumerators' values are the indexes, so the cast needs no table.
    return static_cast<int>(tone);
}

QString coachToneName(CoachTone tone) {
    switch (tone) {
        case CoachTone::dry:
            return QStringLiteral("dry");
        case CoachTone::gentle:
            return QStringLiteral("gentle");
        case CoachTone::hot:
            return QStringLiteral("hot");
    }
    // Reached only by a value outside the enumerators: static_cast<CoachTone>(3) gives "unknown
    // CoachTone 3".
    throwUnknown(tone);
}

QString coachToneLabel(CoachTone tone) {
    switch (tone) {
        case CoachTone::dry:
            return QStringLiteral(u"ドライ");
        case CoachTone::gentle:
            return QStringLiteral(u"やさしい");
        case CoachTone::hot:
            return QStringLiteral(u"熱血");
    }
    throwUnknown(tone);
}

QString toString(CoachTone tone) {
    return QStringLiteral("CoachTone.") + coachToneName(tone);
}

}  // namespace tavrel
