#pragma once
#include <vector>

#include "align/lines.h"

// Dynamic programming over the lines and the candidate shifts: the best shift
// for every line, exactly for those shifts (alass's recurrence: stay on a
// shift, or leave the best one for it at the penalty). A change never puts a
// line before the one before it: a shift may fall between two lines only by
// as much as their starts lie apart, so a break is a jump between neighbours,
// never a block lifted over others. Lines with the same start never change.
std::vector<int> best_path(const std::vector<TimedLine>& lines, const Reference& reference, const std::vector<Time>& shifts,
                           double penalty);

// Whether moving line `later` by `to` keeps it at or after line `earlier` moved by `from`.
inline bool keeps_order(const TimedLine& earlier, Time from, const TimedLine& later, Time to) {
    return later.span.start + to >= earlier.span.start + from;
}
