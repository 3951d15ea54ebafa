#pragma once
#include <cstdint>

#include "retime/shift_table.h"
#include "timecode/time_code.h"

// An exact positive fraction, e.g. a frame rate: 23.976 is 23976/1000.
struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

// The most either part of a frame rate may be: small enough that a time
// multiplied by a ratio of two rates stays exact in 128 bits.
constexpr std::int64_t largest_rate_part = 999999999;

enum class RuleKind {
    constant,    // the same shift whatever the start
    hard_table,  // each point's difference holds up to the next; nothing moves outside them
    soft_table,  // the difference runs along straight lines between points
    scale,       // every time multiplied on its own by numerator / denominator
    scaled_table,  // every time scaled first, then moved by the hard table's shift of its event's scaled start
};

// How the times move. A shift rule gives an event line one shift, taken from
// its start; a scale rule scales each time instead.
struct ShiftRule {
    RuleKind kind = RuleKind::constant;
    TimeValue shift = 0;
    ShiftTable table;  // its was times never go down, as read_shift_table makes sure
    Fraction scale = {1, 1};
    // Where the last start fell in the table, tried first, as a file's starts
    // mostly come in order; only a shortcut.
    int last_segment = 0;
};

ShiftRule constant_shift_rule(TimeValue shift);
ShiftRule hard_table_rule(const ShiftTable& table);
ShiftRule soft_table_rule(const ShiftTable& table);
// Times taken from the source frame rate to the target: time * source / target.
// Both rates positive, their parts at most largest_rate_part.
ShiftRule frame_rate_rule(Fraction source, Fraction target);
// What an alignment found: a ratio (exact, reduced), then shifts by a hard table of scaled times.
ShiftRule scaled_table_rule(Fraction scale, const ShiftTable& table);

// The rule as a format's times can take it: its shift and its points in whole
// units (a script's hundredths), halves away from zero; a scale rule as it was.
ShiftRule rule_in_unit(const ShiftRule& rule, TimeValue unit);

TimeValue table_shift(ShiftRule& rule, TimeValue start);

// The shift of the event that starts there (for a scaled table, its scaled
// start); none for a scale rule.
inline TimeValue shift_for_start(ShiftRule& rule, TimeValue start) {
    if (rule.kind == RuleKind::constant) return rule.shift;
    return rule.kind == RuleKind::scale ? 0 : table_shift(rule, start);
}
