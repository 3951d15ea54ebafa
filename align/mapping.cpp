#include "align/mapping.h"

#include <algorithm>
#include <cstdlib>

#include "align/alignment.h"
#include "align/candidates.h"
#include "align/exact_sweep.h"
#include "align/programming.h"
#include "align/ratios.h"
#include "align/scores.h"

namespace {

constexpr std::size_t boundary_reach = 32;  // lines either side of a boundary
constexpr double ratio_margin_share = 0.02;
// The programming keeps a step back for every line and shift: lines x shifts stays within this.
constexpr std::size_t most_path_steps = std::size_t{1} << 22;

// The best line to begin `later` at, among first..last (later.first stays a
// choice): the cut keeps the order, never lies between lines of the same start,
// and gains the most; among equal gains, the widest gap. False when no cut keeps the order.
bool best_cut(const std::vector<TimedLine>& lines, const Reference& reference, Time earlier_shift, Time later_shift,
              std::size_t first, std::size_t last, std::size_t& cut) {
    // gain[i]: the score of beginning the later shift at i, less that of beginning it at first.
    double gain = 0, best_gain = 0;
    Time best_gap = -1;
    bool found = false;
    ScoreCursor earlier_cursor = score_cursor(reference, lines[first], earlier_shift);
    ScoreCursor later_cursor = score_cursor(reference, lines[first], later_shift);
    for (std::size_t i = first; i <= last; ++i) {
        if (i > first) {
            gain += line_value_from(reference, lines[i - 1], earlier_shift, earlier_cursor) -
                    line_value_from(reference, lines[i - 1], later_shift, later_cursor);
        }
        if (i == 0 || lines[i].span.start == lines[i - 1].span.start) continue;
        if (!keeps_order(lines[i - 1], earlier_shift, lines[i], later_shift)) continue;
        Time gap = lines[i].span.start - lines[i - 1].span.start;
        bool better = !found || gain > best_gain + 1e-9 || (gain >= best_gain - 1e-9 && gap > best_gap);
        if (better) found = true, best_gain = gain, best_gap = gap, cut = i;
    }
    return found;
}

void settle_segment(const std::vector<TimedLine>& lines, const Reference& reference, Segment& segment, Time centre,
                    Time width, TimeValue unit) {
    segment.shift = rounded_to_unit(exact_shift(lines, segment.first, segment.last, reference, centre, width), unit);
    segment.score = run_score(lines, segment.first, segment.last, reference, segment.shift);
}

// Each boundary moved to the best line within boundary_reach of it; where none
// keeps the order, the two segments become one.
std::vector<Segment> settled_boundaries(const std::vector<TimedLine>& lines, const Reference& reference,
                                        const std::vector<Segment>& segments, TimeValue unit) {
    std::vector<Segment> out;
    for (Segment segment : segments) {
        if (out.empty()) {
            out.push_back(segment);
            continue;
        }
        Segment& earlier = out.back();
        std::size_t low = std::max(earlier.first + 1, segment.first > boundary_reach ? segment.first - boundary_reach : 0);
        std::size_t high = std::min(segment.last, segment.first + boundary_reach);
        std::size_t cut;
        if (best_cut(lines, reference, earlier.shift, segment.shift, low, high, cut)) {
            earlier.last = cut - 1;
            segment.first = cut;
            out.push_back(segment);
            continue;
        }
        Segment both{earlier.first, segment.last, 0, 0};
        Time centre = earlier.shift + (segment.shift - earlier.shift) / 2;
        settle_segment(lines, reference, both, centre, refine_width + std::llabs(segment.shift - centre), unit);
        earlier = both;
    }
    return out;
}

// Neighbours whose shifts lie within two refine widths are joined when one
// shift for both loses less than the penalty.
std::vector<Segment> joined_segments(const std::vector<TimedLine>& lines, const Reference& reference,
                                     const std::vector<Segment>& segments, TimeValue unit) {
    std::vector<Segment> joined;
    for (const Segment& segment : segments) {
        if (!joined.empty() && std::llabs(joined.back().shift - segment.shift) <= 2 * refine_width) {
            Segment both{joined.back().first, segment.last, 0, 0};
            Time centre = joined.back().shift + (segment.shift - joined.back().shift) / 2;
            settle_segment(lines, reference, both, centre, refine_width + std::llabs(segment.shift - centre), unit);
            if (both.score + split_penalty >= joined.back().score + segment.score) {
                joined.back() = both;
                continue;
            }
        }
        joined.push_back(segment);
    }
    return joined;
}

// The runs of one shift along the best path, each shift made exact.
std::vector<Segment> refined_runs(const std::vector<TimedLine>& lines, const Reference& reference,
                                  const std::vector<Time>& shifts, TimeValue unit) {
    std::vector<int> path = best_path(lines, reference, shifts, split_penalty);
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || path[i] != path[i - 1]) segments.push_back({i, i, shifts[path[i]], 0});
        segments.back().last = i;
    }
    for (Segment& segment : segments) settle_segment(lines, reference, segment, segment.shift, refine_width, unit);
    return segments;
}

Mapping mapping_by_votes(const std::vector<TimedLine>& unscaled, const Reference& reference, const FamilyVotes& votes,
                         Fraction voter, Fraction ratio, TimeValue unit) {
    std::vector<Time> shifts = pooled_shifts(votes.candidates, voter, ratio, unit, votes.bucket);
    return map_at_ratio(scaled_lines(unscaled, ratio, unit), reference, shifts, ratio, unit);
}

// The family's votes, and the best mapping of each member.
FamilyVotes add_family_mappings(const std::vector<TimedLine>& unscaled, const Reference& reference,
                                const Family& family, TimeValue unit, std::vector<Mapping>& mappings) {
    Fraction voter = alignment_ratios[family.voter];
    FamilyVotes votes = family_votes(unscaled, reference, voter, unit, false);
    for (int m = 0; m < family.count; ++m) {
        mappings.push_back(mapping_by_votes(unscaled, reference, votes, voter, alignment_ratios[family.members[m]], unit));
    }
    return votes;
}

}  // namespace

void score_mapping(const std::vector<TimedLine>& lines, const Reference& reference, Mapping& mapping) {
    mapping.score = 0;
    for (Segment& segment : mapping.segments) {
        segment.score = run_score(lines, segment.first, segment.last, reference, segment.shift);
        mapping.score += segment.score;
    }
    if (!mapping.segments.empty()) mapping.score -= split_penalty * static_cast<double>(mapping.segments.size() - 1);
}

bool split_between(const std::vector<TimedLine>& lines, const Reference& reference, Segment& earlier, const Segment& middle,
                   Segment& later) {
    std::size_t cut;
    if (!best_cut(lines, reference, earlier.shift, later.shift, middle.first, middle.last + 1, cut)) return false;
    earlier.last = cut - 1;
    later.first = cut;
    return true;
}

Mapping map_at_ratio(const std::vector<TimedLine>& lines, const Reference& reference, const std::vector<Time>& shifts,
                     Fraction ratio, TimeValue unit) {
    Mapping mapping;
    mapping.ratio = ratio;
    if (shifts.empty()) return mapping;
    std::vector<Segment> runs = refined_runs(lines, reference, shifts, unit);
    // Where the runs are too many for the programming to hold, the longest ones' shifts are kept.
    const std::size_t room = std::min<std::size_t>(most_path_steps / std::max<std::size_t>(1, lines.size()), 0xfffe);
    if (shifts.size() + runs.size() > room) {
        std::stable_sort(runs.begin(), runs.end(),
                         [](const Segment& a, const Segment& b) { return a.last - a.first > b.last - b.first; });
        runs.resize(room > shifts.size() ? room - shifts.size() : 0);
    }
    std::vector<Time> exact = shifts;
    for (const Segment& segment : runs) exact.push_back(segment.shift);
    std::vector<Segment> segments = refined_runs(lines, reference, exact, unit);
    segments = settled_boundaries(lines, reference, segments, unit);
    for (Segment& segment : segments) segment.score = run_score(lines, segment.first, segment.last, reference, segment.shift);
    segments = joined_segments(lines, reference, segments, unit);
    // A joined shift may no longer keep the order with its neighbours.
    for (std::size_t count = 0; count != segments.size();) {
        count = segments.size();
        segments = settled_boundaries(lines, reference, segments, unit);
    }
    mapping.segments = segments;
    score_mapping(lines, reference, mapping);
    return mapping;
}

Mapping mapping_at(const std::vector<TimedLine>& unscaled, const Reference& reference, Fraction ratio, TimeValue unit) {
    return mapping_by_votes(unscaled, reference, family_votes(unscaled, reference, ratio, unit, false), ratio, ratio, unit);
}

Mapping best_mapping(const std::vector<TimedLine>& unscaled, const Reference& reference, TimeValue unit) {
    std::size_t strongest = 0;
    double strongest_votes = -1;
    for (std::size_t f = 0; f < family_count; ++f) {
        double votes = votes_strength(family_votes(unscaled, reference, alignment_ratios[families[f].voter], unit, true));
        if (votes > strongest_votes) strongest_votes = votes, strongest = f;
    }
    std::vector<Mapping> mappings;
    FamilyVotes votes[2] = {add_family_mappings(unscaled, reference, families[0], unit, mappings)};
    if (strongest != 0) votes[1] = add_family_mappings(unscaled, reference, families[strongest], unit, mappings);
    int scored = 0;
    for (const TimedLine& line : unscaled) scored += line.votes;
    const Mapping* best_one = &mappings[0];  // ratio 1
    const Mapping* best = best_one;
    double ratio_margin = 2 * split_penalty + ratio_margin_share * scored;
    for (const Mapping& mapping : mappings) {
        if (mapping.segments.empty()) continue;
        if (best->segments.empty() ||
            (mapping.score > best->score && mapping.score > best_one->score + ratio_margin)) {
            best = &mapping;
        }
    }
    Mapping chosen = *best;
    if (chosen.segments.empty()) return chosen;
    // A drift the listed ratios left, or one the margin kept from them, shown by the close lines themselves;
    // its candidates are those of the family it was found in.
    Fraction drift = drift_ratio(unscaled, reference, chosen, unit);
    if (!same_ratio(drift, chosen.ratio)) {
        std::size_t family = best - &mappings[0] < families[0].count ? 0 : strongest;
        Fraction voter = alignment_ratios[families[family].voter];
        Mapping refitted = mapping_by_votes(unscaled, reference, votes[family == 0 ? 0 : 1], voter, drift, unit);
        if (!refitted.segments.empty() && refitted.score >= chosen.score) chosen = refitted;
    }
    return chosen;
}
