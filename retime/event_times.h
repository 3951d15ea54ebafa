#pragma once
#include <cstdint>

#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// One event's start and end, in milliseconds.
struct EventTimes {
    TimeValue start;
    TimeValue end;
};

// Both times moved by the rule's shift for the start, kept within 0 to top (the
// largest time the event's fields can hold); what stopped at an end is counted.
EventTimes retime_event(ShiftRule rule, EventTimes times, TimeValue top, PassReport& report);
