#include "align/exact_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "align/scores.h"

namespace {

constexpr Time median_reach = 400;  // ms: a line's own timing is off by up to some tenths of a second

using Corners = std::vector<std::pair<Time, double>>;  // where the slope changes, and by how much

// Each of the times near the line's time rises to a peak and falls.
void add_nearness_corners(Time line_time, const std::vector<Time>& times, Time reach, double weight, Time centre,
                          Time width, Corners& corners) {
    const double slope = weight / static_cast<double>(reach);
    auto near = std::lower_bound(times.begin(), times.end(), line_time + centre - width - reach);
    for (; near != times.end() && *near <= line_time + centre + width + reach; ++near) {
        Time peak = *near - line_time;
        corners.push_back({peak - reach, slope});
        corners.push_back({peak, -2 * slope});
        corners.push_back({peak + reach, slope});
    }
}

void add_overlap_corners(const Span& line, const Reference& reference, Time centre, Time width, Corners& corners) {
    Time length = line.end - line.start;
    for (std::size_t k = first_piece_after(reference.pieces, line.start + centre - width);
         k < reference.pieces.size() && reference.pieces[k].start < line.end + centre + width; ++k) {
        const Span piece = reference.pieces[k];
        double weight = 1.0 / static_cast<double>(std::max(length, piece.end - piece.start));
        Time rise = piece.start - line.end, fall = piece.end - line.start;
        Time flat_a = piece.start - line.start, flat_b = piece.end - line.end;
        corners.push_back({rise, weight});
        corners.push_back({std::min(flat_a, flat_b), -weight});
        corners.push_back({std::max(flat_a, flat_b), -weight});
        corners.push_back({fall, weight});
    }
}

// Against speech the score is flat across the spread of the lines' own timing
// against where they are said, and its highest point wanders within it: the
// shift is moved to the middle of the offsets, from each line's start to the
// nearest start of speech within median_reach, twice.
Time centred_on_speech(const std::vector<TimedLine>& lines, std::size_t first, std::size_t last,
                       const Reference& reference, Time shift) {
    std::vector<Time> offsets;
    for (int round = 0; round < 2; ++round) {
        offsets.clear();
        for (std::size_t i = first; i <= last; ++i) {
            if (!lines[i].votes) continue;
            Time start = lines[i].span.start + shift;
            auto at = std::lower_bound(reference.starts.begin(), reference.starts.end(), start - median_reach);
            Time nearest = median_reach + 1;
            for (; at != reference.starts.end() && *at <= start + median_reach; ++at) {
                if (std::llabs(*at - start) < std::llabs(nearest)) nearest = *at - start;
            }
            if (nearest <= median_reach) offsets.push_back(nearest);
        }
        if (offsets.size() < 3) break;
        std::nth_element(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>((offsets.size() - 1) / 2),
                         offsets.end());
        shift += offsets[(offsets.size() - 1) / 2];
    }
    return shift;
}

}  // namespace

Time exact_shift(const std::vector<TimedLine>& lines, std::size_t first, std::size_t last, const Reference& reference,
                 Time centre, Time width) {
    Corners corners{{centre - width, 0.0}, {centre + width, 0.0}};
    for (std::size_t i = first; i <= last; ++i) {
        if (!lines[i].votes || !has_duration(lines[i].span)) continue;
        const Span line = lines[i].span;
        if (reference.speech) {
            add_nearness_corners(line.start, reference.starts, speech_reach, 1, centre, width, corners);
            continue;
        }
        add_overlap_corners(line, reference, centre, width, corners);
        add_nearness_corners(line.start, reference.starts, edge_reach, edge_weight, centre, width, corners);
        add_nearness_corners(line.end, reference.ends, edge_reach, edge_weight, centre, width, corners);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double value = 0, slope = 0, best_value = -1;
    Time at = corners.front().first, best_low = centre, best_high = centre;
    bool flat = false;  // the best stretch runs on to the right of at
    for (std::size_t c = 0; c < corners.size(); ++c) {
        value += slope * static_cast<double>(corners[c].first - at);
        at = corners[c].first;
        slope += corners[c].second;
        // the slope on from a point is known at its last corner
        if (c + 1 < corners.size() && corners[c + 1].first == at) continue;
        if (at < centre - width || at > centre + width) continue;
        if (value > best_value + 1e-9) {
            best_value = value;
            best_low = best_high = at;
        } else if (flat && value >= best_value - 1e-9) {
            best_high = at;
        } else {
            flat = false;
            continue;
        }
        flat = std::abs(slope) <= 1e-12;
    }
    Time best = best_low + (best_high - best_low) / 2;
    return reference.speech ? centred_on_speech(lines, first, last, reference, best) : best;
}

Time rounded_to_unit(Time shift, TimeValue unit) {
    return floor_divided(shift + unit / 2, unit) * unit;
}
