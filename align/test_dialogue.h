#pragma once
#include <vector>

#include "align/lines.h"
#include "timecode/time_code.h"

// Lines as dialogue has them, for this room's tests: lengths of 0.9-3.4 s and gaps of
// 0.3-3.3 s that vary line by line, so that no shift but the right one lines them up.
inline std::vector<EventTimes> test_dialogue(int count, TimeValue from, int seed = 0) {
    std::vector<EventTimes> events;
    TimeValue at = from;
    for (int i = 0; i < count; ++i) {
        TimeValue length = 900 + ((i + seed) * 523) % 2500;
        events.push_back({at, at + length});
        at += length + 300 + ((i + seed) * 877) % 3000;
    }
    return events;
}

// The events as the stages take them, each voting or not.
inline std::vector<TimedLine> test_lines(const std::vector<EventTimes>& events, bool votes = true) {
    std::vector<TimedLine> lines;
    for (const EventTimes& event : events) lines.push_back({{event.start, event.end}, votes});
    return lines;
}
