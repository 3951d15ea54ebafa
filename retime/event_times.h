#pragma once
#include <cstdint>

#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// One event's start and end, in milliseconds.
struct EventTimes {
    TimeValue start;
    TimeValue end;
};

// Both times moved by the rule's shift for the start, each kept within 0 and its
// top (the largest time its field can hold); what stopped at an end is counted.
EventTimes retime_event(ShiftRule rule, EventTimes times, EventTimes tops, PassReport& report);

// The same, for two fields that hold as much as each other.
inline EventTimes retime_event(ShiftRule rule, EventTimes times, TimeValue top, PassReport& report) {
    return retime_event(rule, times, EventTimes{top, top}, report);
}
