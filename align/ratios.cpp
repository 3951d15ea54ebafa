/*
 * Holds the tables of frame-rate ratios and their families, scales line times by a ratio, and
 * measures the drift a mapping leaves. The tables are tied together by index: families name
 * entries of alignment_ratios, and the rates run parallel to it. For the drift, the lines are
 * scaled and shifted as the mapping has them, and the offsets of the close ones to the reference
 * are fitted against time. The slope of that fit corrects the mapping's ratio.
 */
#include "align/ratios.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "align/scores.h"
#include "retime/event_times.h"

namespace {

constexpr Time match_reach = 400;          // ms between a close line's start and the reference start it meets
// Over ten minutes this is 90 ms.
constexpr double least_drift = 1.5e-4;     // of the time: less is left as it is
constexpr double snap_tolerance = 1.5e-4;  // a fit this near a listed ratio is that ratio
constexpr double least_drift_strength = 8;  // the slope over its standard error
constexpr int fewest_drift_lines = 12;
constexpr std::int64_t free_ratio_denominator = 1000000;

double ratio_value(Fraction ratio) {
    return static_cast<double>(ratio.numerator) / static_cast<double>(ratio.denominator);
}

// The reference start nearest to time, within match_reach; false if none.
bool nearest_start(const Reference& reference, Time time, Time& found) {
    // Relies on the starts being sorted. Of two equally near starts the earlier is kept, and found
    // is set only when the result is true.
    auto at = std::lower_bound(reference.starts.begin(), reference.starts.end(), time - match_reach);
    bool any = false;
    for (; at != reference.starts.end() && *at <= time + match_reach; ++at) {
        if (!any || std::llabs(*at - time) < std::llabs(found - time)) found = *at;
        any = true;
    }
    return any;
}

}  // namespace

// Ratio 1 must stay first: best_mapping takes the first mapping of families[0] as the one at ratio
// 1.
const Fraction alignment_ratios[alignment_ratio_count] = {
    {1, 1},                      // no change
    {1000, 999}, {999, 1000},    // 24 / 23.976 and back
    {3125, 2997}, {2997, 3125},  // 25 / 23.976 and back
    {25, 24}, {24, 25},          // 25 / 24 and back
    {1200, 1001}, {1001, 1200},  // 30000/1001 / 25 and back
    {1250, 1001}, {1001, 1250},  // 30000/1001 / 24 and back
};

// The first rate divided by the second gives the ratio at the same index.
const char* const alignment_ratio_rates[alignment_ratio_count][2] = {
    {"1", "1"},
    {"24", "23.976"}, {"23.976", "24"},
    {"25", "23.976"}, {"23.976", "25"},
    {"25", "24"}, {"24", "25"},
    {"30000/1001", "25"}, {"25", "30000/1001"},
    {"30000/1001", "24"}, {"24", "30000/1001"},
};

// Only the first count members are read; the zeros after them are filler and do not mean ratio 1.
const Family families[family_count] = {
    {0, {0, 1, 2}, 3}, {5, {5, 3, 0}, 2}, {6, {6, 4, 0}, 2}, {7, {7, 0, 0}, 1},
    {8, {8, 0, 0}, 1}, {9, {9, 0, 0}, 1}, {10, {10, 0, 0}, 1},
};

Time scaled(Time time, Fraction ratio, TimeValue unit) {
    return scaled_time(static_cast<TimeValue>(time), ratio, unit);
}

// Order and count are kept, so a segment's line indices hold for the scaled lines too.
std::vector<TimedLine> scaled_lines(const std::vector<TimedLine>& lines, Fraction ratio, TimeValue unit) {
    std::vector<TimedLine> out;
    out.reserve(lines.size());
    for (const TimedLine& line : lines) {
        out.push_back({{scaled(line.span.start, ratio, unit), scaled(line.span.end, ratio, unit)}, line.votes});
    }
    return out;
}

// Cross products make unreduced fractions compare equal, such as 1000000/1000000 and 1/1.
bool same_ratio(Fraction a, Fraction b) {
    return a.numerator * b.denominator == b.numerator * a.denominator;
}

Fraction drift_ratio(const std::vector<TimedLine>& unscaled, const Reference& reference, const Mapping& mapping,
                     TimeValue unit) {
    std::vector<TimedLine> lines = scaled_lines(unscaled, mapping.ratio, unit);
    // Sums over each segment's close lines, centred on the segment's means.
    double sxx = 0, sxy = 0, syy = 0;
    int count = 0, used_segments = 0;
    for (const Segment& segment : mapping.segments) {
        std::vector<std::pair<double, double>> points;
        for (std::size_t i = segment.first; i <= segment.last; ++i) {
            if (!is_close(reference, lines[i], segment.shift)) continue;
            Time start = lines[i].span.start + segment.shift, met;
            if (nearest_start(reference, start, met)) points.push_back({static_cast<double>(start), static_cast<double>(met - start)});
        }
        // A single point is its own mean: it would add nothing to the sums but would raise the
        // count.
        if (points.size() < 2) continue;
        double mx = 0, my = 0;
        for (const auto& p : points) mx += p.first, my += p.second;
        mx /= static_cast<double>(points.size());
        my /= static_cast<double>(points.size());
        for (const auto& p : points) {
            sxx += (p.first - mx) * (p.first - mx);
            sxy += (p.first - mx) * (p.second - my);
            syy += (p.second - my) * (p.second - my);
        }
        count += static_cast<int>(points.size());
        ++used_segments;
    }
    if (count < fewest_drift_lines || sxx <= 0) return mapping.ratio;
    double slope = sxy / sxx;
    // One degree of freedom goes to each segment's intercept and one to the slope: 40 points in 3
    // segments leave 36. Rounding could take the sum below zero, which the square root below
    // cannot take.
    double residual = std::max(0.0, syy - slope * sxy) / std::max(1, count - used_segments - 1);
    double error = std::sqrt(residual / sxx);
    if (std::fabs(slope) < least_drift || std::fabs(slope) < least_drift_strength * error) return mapping.ratio;
    // The slope is the stretch still missing: 0.001 on ratio 1 wants 1.001, which lies within
    // tolerance of 1000/999.
    double wanted = ratio_value(mapping.ratio) * (1 + slope);
    for (const Fraction& listed : alignment_ratios) {
        if (std::fabs(ratio_value(listed) / wanted - 1) <= snap_tolerance) return listed;
    }
    // A wanted 1.0005 becomes 1000500/1000000.
    return Fraction{static_cast<std::int64_t>(std::llround(wanted * free_ratio_denominator)), free_ratio_denominator};
}
