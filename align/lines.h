#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "retime/shift_rule.h"

// What every stage of the alignment works on: the input's lines in order of
// start, the reference cut into pieces, and segments of one shift.

using Time = std::int64_t;

struct Span {
    Time start;
    Time end;
};

// Rounded down, never toward zero: a time or shift moved by a whole number of
// steps rounds to the same place, moved.
inline Time floor_divided(Time value, Time by) {
    Time quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Kept within what a TimeValue holds.
inline TimeValue kept_time(Time time) {
    return static_cast<TimeValue>(std::clamp<Time>(time, std::numeric_limits<TimeValue>::min(),
                                                   std::numeric_limits<TimeValue>::max()));
}

inline bool has_duration(Span span) {
    return span.end > span.start;
}

// An input line after the ratio. A line that does not vote (no duration, a
// sign, a song, a sound note) scores nothing but keeps its place in the order.
struct TimedLine {
    Span span;
    bool votes;
};

struct Reference {
    bool speech = false;                 // spans of speech: a line scores by its start
    std::vector<Span> pieces;            // disjoint, in order; each covered by one line or more
    std::vector<Time> starts;            // of its lines, in order, each once
    std::vector<Time> ends;              // of its lines, in order, each once
    std::vector<std::uint16_t> weights;  // of each start's votes
    int lines = 0;                       // that vote
};

struct Segment {
    std::size_t first;  // lines, in order of start
    std::size_t last;
    Time shift;
    double score;
};

struct Mapping {
    Fraction ratio = {1, 1};
    std::vector<Segment> segments;
    double score = 0;
};
