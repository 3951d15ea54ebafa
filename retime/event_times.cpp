#include "retime/event_times.h"

namespace {

TimeValue kept_within(std::int64_t value, TimeValue top, bool& clamped) {
    clamped = clamped || value < 0 || value > top;
    return value < 0 ? 0 : value > top ? top : static_cast<TimeValue>(value);
}

}  // namespace

void note_untimed_line(PassReport& report, long line_number) {
    if (report.untimed_lines < listed_untimed_lines) report.untimed_line_numbers[report.untimed_lines] = line_number;
    ++report.untimed_lines;
}

EventTimes retime_event(ShiftRule rule, EventTimes times, EventTimes tops, PassReport& report) {
    std::int64_t shift = rule.shift_for_start(rule.context, times.start);
    bool clamped = false;
    EventTimes moved{kept_within(times.start + shift, tops.start, clamped),
                     kept_within(times.end + shift, tops.end, clamped)};
    if (clamped) {
        ++report.clamped_events;
        // With a lower top, the end may stop before the start.
        bool crossed = moved.end < moved.start && times.start <= times.end;
        if ((moved.start == moved.end && times.start != times.end) || crossed) ++report.emptied_events;
    }
    return moved;
}
