#pragma once
// An alignment's mapping of one time, as the shift rule it becomes applies it: for the
// tests that check where the lines land.
#include <algorithm>
#include <vector>

#include "align/alignment.h"
#include "align/lines.h"
#include "retime/event_times.h"

// The shift for an event whose start, after the ratio, is scaled_start: as -h
// reads the same points, so 0 outside [from[0], closing] and when not aligned.
inline TimeValue alignment_shift(const Alignment& alignment, TimeValue scaled_start) {
    const std::vector<AlignSegment>& segments = alignment.segments;
    if (segments.empty() || scaled_start < segments.front().from || scaled_start > alignment.closing) return 0;
    auto later = std::lower_bound(segments.begin() + 1, segments.end(), scaled_start,
                                  [](const AlignSegment& segment, TimeValue s) { return segment.from < s; });
    return (later - 1)->shift;
}

// An input time after the ratio, rounded to the unit as -r does.
inline TimeValue alignment_scaled(const Alignment& alignment, TimeValue time, TimeValue unit) {
    return kept_time(scaled_time(time, alignment.ratio, unit));
}
