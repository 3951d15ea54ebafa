#include "retime/event_times.h"

namespace {

bool within(std::int64_t value, TimeValue top) {
    return static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(top);  // negatives wrap above
}

TimeValue kept_within(std::int64_t value, TimeValue top) {
    return value < 0 ? 0 : value > top ? top : static_cast<TimeValue>(value);
}

}  // namespace

EventTimes retime_event(ShiftRule rule, EventTimes times, TimeValue top, PassReport& report) {
    std::int64_t shift = rule.shift_for_start(rule.context, times.start);
    std::int64_t start = times.start + shift;
    std::int64_t end = times.end + shift;
    if (within(start, top) && within(end, top)) return EventTimes{static_cast<TimeValue>(start), static_cast<TimeValue>(end)};
    EventTimes moved{kept_within(start, top), kept_within(end, top)};
    ++report.clamped_events;
    if (moved.start == moved.end && times.start != times.end) ++report.emptied_events;
    return moved;
}
