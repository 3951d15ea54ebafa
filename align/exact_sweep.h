#pragma once
#include <vector>

#include "align/lines.h"

// The exact best shift for lines first..last within width of centre. The score
// of a run of lines is piecewise linear in the shift, with corners where a
// line's start or end meets a piece's (against speech, where its start meets a
// span's start, or lies speech_reach from it); one sorted sweep over the
// corners finds its maximum. Where the maximum is flat, the middle of the
// first flat stretch: a choice that moves with the input, so an input moved
// first comes out the same. Against speech, then moved to the median of the
// lines' offsets from the nearest start of speech (see exact_sweep.cpp).
Time exact_shift(const std::vector<TimedLine>& lines, std::size_t first, std::size_t last, const Reference& reference,
                 Time centre, Time width);

// Rounded to the unit, halves up.
Time rounded_to_unit(Time shift, TimeValue unit);
