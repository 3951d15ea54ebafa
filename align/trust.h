#pragma once
#include <vector>

#include "align/lines.h"

// Whether a mapping can be trusted, judged for this very pair against chance.
//
// Every segment must earn its shift: its close lines (scores.h) must beat, by
// least_segment_excess, the most close lines its own lines reach at any other
// shift within segment_chance_reach. A segment that does not is given to its
// neighbours (mapping.h's split_between), the weakest first.
//
// The whole mapping must beat chance: the same search is run against wrong
// references made from the reference itself (backwards in time, and with its
// lines and gaps shuffled: its rhythm, none of its timing), and the mapping's
// close lines must exceed the most any of them reaches by least_excess_share
// of the lines that vote and by least_excess_lines.

constexpr double least_excess_share = 0.1;
constexpr int least_excess_lines = 8;

// Segments that have not earned their shift given to their neighbours.
void keep_earned_segments(const std::vector<TimedLine>& lines, const Reference& reference, Mapping& mapping);

// Lines that vote, and of them how many lie close after the move.
struct CloseCount {
    int lines = 0;
    int close = 0;
};
CloseCount count_close(const std::vector<TimedLine>& lines, const Reference& reference, const Mapping& mapping);

// The most close lines the search reaches against the wrong references, at the mapping's ratio.
int chance_close(const std::vector<TimedLine>& unscaled, const std::vector<EventTimes>& reference_events,
                 const std::vector<bool>& reference_votes, bool speech, Fraction ratio, TimeValue unit);

// The least number of close lines a mapping of these lines needs against that chance.
int least_trusted_close(int lines, int chance);
