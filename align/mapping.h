#pragma once
#include <vector>

#include "align/lines.h"

// A mapping at one ratio: the programming over the candidate shifts, each run
// of one shift made exact, the programming again with the exact shifts among
// the candidates (a run that only beat an inexact candidate of its neighbours
// goes back to theirs), each boundary moved to the best line near it that
// keeps the order, and neighbours joined where one shift does as well.

constexpr double split_penalty = 4.0;  // in line scores
constexpr Time refine_width = 1000;    // ms either side of a candidate

// The mapping of the lines (scaled by ratio) over the candidate shifts; no segments when there are none.
Mapping map_at_ratio(const std::vector<TimedLine>& lines, const Reference& reference, const std::vector<Time>& shifts,
                     Fraction ratio, TimeValue unit);

// The lines of `middle` handed to its two neighbours: each takes the side whose
// reference lines it meets; where the score cannot tell, the cut lies at the
// widest gap, so a line goes with the side it lies nearer to in time. False,
// and nothing changed, when no cut keeps the order.
bool split_between(const std::vector<TimedLine>& lines, const Reference& reference, Segment& earlier, const Segment& middle,
                   Segment& later);

// The segments' scores and the mapping's, less the penalty for each change.
void score_mapping(const std::vector<TimedLine>& lines, const Reference& reference, Mapping& mapping);

// The best mapping at each ratio of ratio 1's family and of the family whose
// sample votes are strongest, with a drift that is left refitted; a ratio other
// than 1 must beat ratio 1 by a margin. No segments when nothing was found.
Mapping best_mapping(const std::vector<TimedLine>& unscaled, const Reference& reference, TimeValue unit);

// The same search at one ratio alone, as for a reference at wrong places.
Mapping mapping_at(const std::vector<TimedLine>& unscaled, const Reference& reference, Fraction ratio, TimeValue unit);
