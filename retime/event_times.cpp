#include "retime/event_times.h"

namespace {

bool within(std::int64_t value, TimeValue top) {
    return static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(top);  // negatives wrap above
}

TimeValue kept_within(std::int64_t value, TimeValue top) {
    return value < 0 ? 0 : value > top ? top : static_cast<TimeValue>(value);
}

}  // namespace

namespace {

// The rare case, apart, so that the common one stays small.
EventTimes kept_within_tops(EventTimes times, std::int64_t start, std::int64_t end, EventTimes tops,
                            PassReport& report) {
    EventTimes moved{kept_within(start, tops.start), kept_within(end, tops.end)};
    ++report.clamped_events;
    // Under a lower top of its own, the end may stop before the start.
    bool crossed = moved.end < moved.start && times.start <= times.end;
    if ((moved.start == moved.end && times.start != times.end) || crossed) ++report.emptied_events;
    return moved;
}

}  // namespace

EventTimes retime_event(ShiftRule rule, EventTimes times, EventTimes tops, PassReport& report) {
    std::int64_t shift = rule.shift_for_start(rule.context, times.start);
    std::int64_t start = times.start + shift;
    std::int64_t end = times.end + shift;
    if (within(start, tops.start) && within(end, tops.end)) {
        return EventTimes{static_cast<TimeValue>(start), static_cast<TimeValue>(end)};
    }
    return kept_within_tops(times, start, end, tops, report);
}
