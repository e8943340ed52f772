#pragma once

namespace tavrel {

// The two margin targets, as fractions: "gm" the gross margin, "op" the operating margin.
struct ScoreTargets {
    double gm;
    double op;
};

// The targets until the settings page stores others.
inline constexpr ScoreTargets defaultScoreTargets{0.35, 0.10};

// The targets that box "prefs" holds: the settings entry's "scoreTargets", else a top-level
// "scoreTargets" of the box, else the defaults; within a map of targets, a missing or null
// target is its default. Throws the engine's error when the box is not open, and TypeError when
// the targets are not a map or a target is not a number.
ScoreTargets storedScoreTargets();

}  // namespace tavrel
