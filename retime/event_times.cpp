#include "retime/event_times.h"

#include <limits>

namespace {

TimeValue kept_within(std::int64_t value, TimeValue top) {
    return value < 0 ? 0 : value > top ? top : static_cast<TimeValue>(value);
}

// A scaled start past every time has no shift of its own: the table's top is far below it.
TimeValue shift_of_scaled(ShiftRule& rule, std::int64_t scaled_start) {
    if (rule.kind != RuleKind::scaled_table || scaled_start > std::numeric_limits<TimeValue>::max()) return 0;
    return shift_for_start(rule, static_cast<TimeValue>(scaled_start));
}

}  // namespace

std::int64_t scaled_time(TimeValue time, Fraction scale, TimeValue unit) {
    std::int64_t magnitude_of_time = time < 0 ? -static_cast<std::int64_t>(time) : time;
    std::int64_t sign = time < 0 ? -1 : 1;
    // Mostly the parts are small and 64 bits hold it all; dividing 128 bits is a library call.
    const std::int64_t small_part = std::int64_t{1} << 30;
    if (scale.numerator <= small_part && scale.denominator <= small_part && unit <= 1000) {
        std::uint64_t product = static_cast<std::uint64_t>(magnitude_of_time) * scale.numerator;
        std::uint64_t step = static_cast<std::uint64_t>(scale.denominator) * unit;
        return sign * static_cast<std::int64_t>((2 * product + step) / (2 * step) * unit);
    }
    // Exact: a time below 2^31 times a part below 10^18 fits easily in 128 bits.
    __int128 product = static_cast<__int128>(magnitude_of_time) * scale.numerator;
    __int128 step = static_cast<__int128>(scale.denominator) * unit;
    __int128 value = (2 * product + step) / (2 * step) * unit;
    const __int128 largest = std::numeric_limits<std::int64_t>::max();
    return sign * static_cast<std::int64_t>(value > largest ? largest : value);
}

MovedTimes scaled_event(Fraction scale, EventTimes times, TimeValue unit) {
    return MovedTimes{scaled_time(times.start, scale, unit), scaled_time(times.end, scale, unit)};
}

MovedTimes scaled_table_event(ShiftRule& rule, EventTimes times, TimeValue unit) {
    MovedTimes scaled = scaled_event(rule.scale, times, unit);
    std::int64_t shift = shift_of_scaled(rule, scaled.start);
    return MovedTimes{scaled.start + shift, scaled.end + shift};
}

EventTimes clamped_event(MovedTimes moved, EventTimes times, EventTimes tops, TimeValue unit, PassReport& report) {
    EventTimes kept{kept_within(moved.start, tops.start), kept_within(moved.end, tops.end)};
    ++report.clamped_events;
    // A top keeps the milliseconds a field drops: 9:59:59.99 is 35,999,990 ms read
    // and 35,999,999 stopped there. Under a lower top of its own, the end may stop
    // before the start.
    TimeValue start_shown = kept.start / unit, end_shown = kept.end / unit;
    bool crossed = end_shown < start_shown && times.start <= times.end;
    if ((start_shown == end_shown && times.start != times.end) || crossed) ++report.emptied_events;
    return kept;
}

std::int64_t inner_time_shift_by_rule(ShiftRule& rule, TimeValue event_start, TimeValue unit) {
    if (rule.kind >= RuleKind::scale) return shift_of_scaled(rule, scaled_time(event_start, rule.scale, unit));
    return shift_for_start(rule, event_start);
}

TimeValue scaled_inner_time(const ShiftRule& rule, std::int64_t shift, TimeValue time, TimeValue top, TimeValue unit) {
    return kept_within(scaled_time(time, rule.scale, unit) + shift, top);
}
