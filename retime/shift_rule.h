#pragma once
#include <cstdint>

#include "timecode/time_code.h"

// An exact positive fraction, e.g. a frame rate: 23.976 is 23976/1000.
struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

// The most either part of a frame rate may be: small enough that a time
// multiplied by a ratio of two rates stays exact in 128 bits.
constexpr std::int64_t largest_rate_part = 999999999;

enum class RuleKind { shift, scale };

// A shift rule turns an event's start time into the shift for the whole event
// line; what stands behind the context is the rule's own. A scale rule
// multiplies every time on its own by numerator / denominator instead.
struct ShiftRule {
    TimeValue (*shift_for_start)(void* context, TimeValue start);
    void* context;
    RuleKind kind = RuleKind::shift;
    Fraction scale = {1, 1};
};

// The rule of plain mode: the same shift whatever the start.
ShiftRule constant_shift_rule(TimeValue* shift);

// Times taken from the source frame rate to the target: time * source / target.
// Both rates positive, their parts at most largest_rate_part.
ShiftRule frame_rate_rule(Fraction source, Fraction target);

enum class ShiftMode { plain, hard, soft, rate };
