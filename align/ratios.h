#pragma once
#include <vector>

#include "align/alignment.h"
#include "align/lines.h"

// The ratios tried, grouped into families whose members differ by a tenth of a
// percent (1, 24/23.976 and its inverse; 25/24 and 25/23.976; their inverses):
// a block of lines spans a few minutes, over which the members' scalings differ
// by less than a vote's bucket, so one member votes for all.
struct Family {
    int voter;  // into alignment_ratios
    int members[3];
    int count;
};
constexpr int family_count = 7;
extern const Family families[family_count];

Time scaled(Time time, Fraction ratio, TimeValue unit);
std::vector<TimedLine> scaled_lines(const std::vector<TimedLine>& lines, Fraction ratio, TimeValue unit);

bool same_ratio(Fraction a, Fraction b);

// A drift left in a mapping: the ratio that fits its close lines better than
// the mapping's own, by a least-squares line through each close line's offset
// from the reference start it meets (each segment its own intercept). A listed
// ratio within snap_tolerance of the fit is taken as it is; a drift too small to
// matter or not clearly shown gives the mapping's own ratio back.
Fraction drift_ratio(const std::vector<TimedLine>& unscaled, const Reference& reference, const Mapping& mapping,
                     TimeValue unit);
