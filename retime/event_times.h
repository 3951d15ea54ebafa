#pragma once
#include <cstdint>

#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// The finest step a format's time fields hold, in milliseconds: what a scaled
// time is rounded to.
constexpr TimeValue hundredth_unit = 10;   // SSA/ASS
constexpr TimeValue millisecond_unit = 1;  // SubRip, WebVTT

// The two results of a rule before they are kept within bounds.
struct MovedTimes {
    std::int64_t start;
    std::int64_t end;
};

// Each time scaled on its own and rounded to the unit.
MovedTimes scaled_event(Fraction scale, EventTimes times, TimeValue unit);
// The same, then both moved by the scaled table's shift of the scaled start.
MovedTimes scaled_table_event(ShiftRule& rule, EventTimes times, TimeValue unit);
// The times kept within 0 and their tops, and what stopped there counted; an
// event counts as emptied by what its fields show, in whole units.
EventTimes clamped_event(MovedTimes moved, EventTimes times, EventTimes tops, TimeValue unit, PassReport& report);

inline bool fits_under(std::int64_t value, TimeValue top) {
    return static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(top);  // negatives wrap above
}

// Both times moved by the rule's shift for the start, or each scaled on its own
// and rounded to the unit, halves away from zero; then each kept within 0 and its
// top (the largest time its field can hold). What stopped at an end is counted.
// Inline, as it runs for every event: the rare cases are calls.
inline EventTimes retime_event(ShiftRule& rule, EventTimes times, EventTimes tops, TimeValue unit,
                               PassReport& report) {
    MovedTimes moved;
    if (rule.kind == RuleKind::scale) {
        moved = scaled_event(rule.scale, times, unit);
    } else if (rule.kind == RuleKind::scaled_table) {
        moved = scaled_table_event(rule, times, unit);
    } else {
        std::int64_t shift = shift_for_start(rule, times.start);
        moved = MovedTimes{times.start + shift, times.end + shift};
    }
    if (fits_under(moved.start, tops.start) && fits_under(moved.end, tops.end)) {
        return EventTimes{static_cast<TimeValue>(moved.start), static_cast<TimeValue>(moved.end)};
    }
    return clamped_event(moved, times, tops, unit, report);
}

// The same, for two fields that hold as much as each other.
inline EventTimes retime_event(ShiftRule& rule, EventTimes times, TimeValue top, TimeValue unit,
                               PassReport& report) {
    return retime_event(rule, times, EventTimes{top, top}, unit, report);
}

// A time inside an event (a cue's inner timestamp) as retime_event moves the
// event's own: by the shift of the event's start, or scaled on its own. Kept
// within 0 to top, not counted. The shift is found once for all of an event's
// times: that of its start, for a scaled table of its scaled start, none for a
// scale. Inline for a constant shift, the common case.
std::int64_t inner_time_shift_by_rule(ShiftRule& rule, TimeValue event_start, TimeValue unit);
inline std::int64_t inner_time_shift(ShiftRule& rule, TimeValue event_start, TimeValue unit) {
    return rule.kind == RuleKind::constant ? rule.shift : inner_time_shift_by_rule(rule, event_start, unit);
}

TimeValue scaled_inner_time(const ShiftRule& rule, std::int64_t shift, TimeValue time, TimeValue top, TimeValue unit);
inline TimeValue moved_inner_time(const ShiftRule& rule, std::int64_t shift, TimeValue time, TimeValue top,
                                  TimeValue unit) {
    if (rule.kind >= RuleKind::scale) return scaled_inner_time(rule, shift, time, top, unit);
    std::int64_t moved = std::int64_t{time} + shift;
    return moved < 0 ? 0 : moved > top ? top : static_cast<TimeValue>(moved);
}

inline TimeValue retime_inner_time(ShiftRule& rule, TimeValue event_start, TimeValue time, TimeValue top, TimeValue unit) {
    return moved_inner_time(rule, inner_time_shift(rule, event_start, unit), time, top, unit);
}

// time * scale in whole units, halves away from zero, in milliseconds; the
// largest 64-bit value when it would not fit.
std::int64_t scaled_time(TimeValue time, Fraction scale, TimeValue unit);
