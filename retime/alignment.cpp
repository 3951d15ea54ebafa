#include "retime/alignment.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "retime/event_times.h"

// The method, for each ratio tried:
//
// Score. The reference is cut at every start and end into disjoint pieces, each
// covered by one line or more. An input line of length l, moved by d, scores the
// sum over pieces of overlap / max(l, piece length), as alass scores a line
// against the reference's (overlap over the longer of the two). Cutting keeps a
// line's score at most 1, so an input scored against itself is best unmoved. A
// mapping scores the sum over input lines with a duration, less a penalty for
// every change of shift between neighbouring lines (in order of start).
//
// Candidates. The input's lines, in order of start, fall into blocks of
// block_lines. Each block votes with every pair of its starts and the reference's
// starts into buckets of at least 128 ms over all the shifts tried (a start
// votes less where starts crowd, and stacked starts vote once); the three
// strongest peaks of three neighbouring buckets are its candidates. Candidates
// of all blocks close to each other are pooled; the strongest pooled ones (and 0)
// are the shifts the mapping may use. Voting is done once for a family of
// ratios that differ by a tenth of a percent (1, 24/23.976 and its inverse; 25/24
// and 25/23.976; their inverses), as a block spans a few minutes: a family's
// candidates move to each member by the difference of their scaling at the
// block's time. Which families are voted in full is chosen from a sample of
// blocks; ratio 1's always is.
//
// Mapping. Dynamic programming over the lines and the candidate shifts finds
// the best mapping exactly for those shifts (alass's recurrence: stay on a shift,
// or leave the best one for it at the penalty). Each segment's shift is then
// made exact, and the programming runs again with the exact shifts among the
// candidates, and its segments are made exact in turn: the score of its lines is piecewise linear in the shift, with
// corners where a line's start or end meets a piece's, and one sorted sweep over
// the corners within refine_width of the candidate finds its maximum. Each
// boundary is then moved to the best line within boundary_reach of it, and
// neighbouring segments whose shifts are close are joined when one shift does
// as well, less the penalty.
//
// Choice. A ratio other than 1 must beat ratio 1 by ratio_margin; any mapping
// must beat leaving the input as it is (ratio 1, shift 0) by stay_margin.
//
// Trust. A mapping found with breaks fits an unrelated film well too: against
// the events of another real file, most of the input's lines overlap a reference
// line after the move (fit median 0.95). So the same ratio's mapping is also
// found against the reference backwards in time (its lines and rhythm, none of
// its timing), and close, the share of lines scoring more than close_score,
// must beat that by least_close_excess (or be all of them), with a fit of at
// least lowest_trusted_fit. Measured by bench/align_case.py on 11 real dialogue
// scripts of the corpus (135 to 1046 events; karaoke and sign tracks left out,
// as their stacked lines fit anything): of the 110 unrelated ordered pairs,
// close beat chance by -0.085 to 0.115 (median 0.000), and 5 pass both
// thresholds; of the related pairs (each script against itself moved, with a
// break, lines split, merged, dropped and added; 3 each), jittered by 0.2 s
// close beat chance by 0.047 to 0.73 (median 0.43) with fits of 0.92 to 0.99,
// and 32 of 33 pass; jittered by 0.4 s, 0.10 to 0.61, and all 33 pass. The one
// that fails is a script of back-to-back lines, whose chance is 0.69.
//
// Cost: voting is lines x reference lines bucket increments per voted family
// and, per block, a scan of the buckets; the programming is lines x shifts
// (at most most_shifts + 1) score evaluations, each over the pieces a line
// meets; memory is that many bytes for the way back, and at most 2^20 buckets.

namespace {

using Time = std::int64_t;

constexpr int block_lines = 32;
constexpr int full_vote = 16;       // a lone start's; less where starts crowd
constexpr Time crowd_width = 1000;  // ms either side
constexpr int sample_blocks = 16;
constexpr int peaks_per_block = 3;
constexpr int least_bucket_log2 = 7;   // 128 ms
constexpr int most_bucket_log2 = 20;   // 2^20 buckets
constexpr int most_shifts = 48;
constexpr double split_penalty = 4.0;  // in line scores
constexpr Time refine_width = 1000;    // ms either side of a candidate
constexpr int boundary_reach = 32;     // lines either side of a boundary
constexpr double ratio_margin_share = 0.02;
constexpr double stay_margin_share = 0.01;
constexpr double close_score = 0.8;  // a line scoring more starts and ends near a reference line's
constexpr Time speech_reach = 200;    // ms either side of a span's start that a line's start scores within

struct Span {
    Time start;
    Time end;
};

struct Reference {
    bool speech = false;       // spans of speech: a line scores by its start (start_score)
    std::vector<Span> pieces;  // disjoint, in order
    std::vector<Time> starts;  // of its lines with a duration, in order, each once
    std::vector<std::uint16_t> weights;  // of each start's votes
    int lines = 0;                       // with a duration
};

// The input in order of start, times as the events hold them.
struct Input {
    std::vector<Span> lines;
    int scored = 0;  // lines with a duration
};

struct Candidate {
    Time shift;
    double weight;
    Time at;  // the block's middle start, unscaled
};

struct Segment {
    std::size_t first;  // lines, in order of start
    std::size_t last;
    Time shift;
    double score;
};

struct Mapping {
    int ratio = 0;  // into alignment_ratios
    std::vector<Segment> segments;
    double score = 0;
};

struct Votes {
    std::vector<std::uint16_t> counts;
    Time lowest = 0;
    int bucket_log2 = least_bucket_log2;
};

// A ratio family: its members and the one whose scaling the votes use.
struct Family {
    int voter;
    int members[3];
    int count;
};

const Family families[] = {
    {0, {0, 1, 2}, 3}, {5, {5, 3, 0}, 2}, {6, {6, 4, 0}, 2}, {7, {7, 0, 0}, 1},
    {8, {8, 0, 0}, 1}, {9, {9, 0, 0}, 1}, {10, {10, 0, 0}, 1},
};

bool has_duration(Span span) {
    return span.end > span.start;
}

// A start votes less where starts crowd (frame-by-frame signs, karaoke), or
// every block would find its best shift into the crowd.
std::vector<std::uint16_t> start_weights(const std::vector<Time>& starts) {
    std::vector<std::uint16_t> weights(starts.size());
    std::size_t low = 0, high = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        while (starts[low] < starts[i] - crowd_width) ++low;
        while (high < starts.size() && starts[high] <= starts[i] + crowd_width) ++high;
        weights[i] = static_cast<std::uint16_t>(std::max<std::size_t>(1, full_vote / (high - low)));
    }
    return weights;
}

Reference make_reference(const std::vector<EventTimes>& events, bool speech) {
    Reference reference;
    reference.speech = speech;
    std::vector<std::pair<Time, int>> edges;
    for (const EventTimes& event : events) {
        if (event.end <= event.start) continue;
        edges.push_back({event.start, 1});
        edges.push_back({event.end, -1});
        reference.starts.push_back(event.start);
        ++reference.lines;
    }
    std::sort(edges.begin(), edges.end());
    std::sort(reference.starts.begin(), reference.starts.end());
    // Stacked lines (layers, signs) vote once, or a stack in each would outvote the film.
    reference.starts.erase(std::unique(reference.starts.begin(), reference.starts.end()), reference.starts.end());
    reference.weights = start_weights(reference.starts);
    int covering = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        covering += edges[i].second;
        if (covering > 0 && i + 1 < edges.size() && edges[i + 1].first > edges[i].first) {
            reference.pieces.push_back({edges[i].first, edges[i + 1].first});
        }
    }
    return reference;
}

Input make_input(const std::vector<EventTimes>& events) {
    Input input;
    for (const EventTimes& event : events) input.lines.push_back({event.start, event.end});
    std::stable_sort(input.lines.begin(), input.lines.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    for (const Span& line : input.lines) input.scored += has_duration(line);
    return input;
}

Time scaled(Time time, int ratio, TimeValue unit) {
    return scaled_time(static_cast<TimeValue>(time), alignment_ratios[ratio], unit);
}

std::vector<Span> scaled_lines(const Input& input, int ratio, TimeValue unit) {
    std::vector<Span> lines;
    lines.reserve(input.lines.size());
    for (const Span& line : input.lines) lines.push_back({scaled(line.start, ratio, unit), scaled(line.end, ratio, unit)});
    return lines;
}

// The first piece that ends after time.
std::size_t first_piece_after(const std::vector<Span>& pieces, Time time) {
    return std::upper_bound(pieces.begin(), pieces.end(), time, [](Time t, const Span& p) { return t < p.end; }) -
           pieces.begin();
}

// The line's score moved by shift, from piece k on (the first that ends after its moved start).
double score_from(const std::vector<Span>& pieces, std::size_t k, Span line, Time shift) {
    if (!has_duration(line)) return 0;
    Time start = line.start + shift, end = line.end + shift, length = line.end - line.start;
    double score = 0;
    for (; k < pieces.size() && pieces[k].start < end; ++k) {
        Time overlap = std::min(end, pieces[k].end) - std::max(start, pieces[k].start);
        score += static_cast<double>(overlap) / static_cast<double>(std::max(length, pieces[k].end - pieces[k].start));
    }
    return score;
}

double line_score(const std::vector<Span>& pieces, Span line, Time shift) {
    return score_from(pieces, first_piece_after(pieces, line.start + shift), line, shift);
}

// Against speech a line scores by how near its moved start lies to where a span
// of speech begins, falling straight from 1 to none at speech_reach: a span holds
// several lines and runs on past them, but where speech begins again after a
// pause a line begins too. Spans are apart by more than twice the reach, so one
// start at most is near.
double start_score(const Reference& reference, Span line, Time shift) {
    if (!has_duration(line)) return 0;
    Time start = line.start + shift;
    auto near = std::lower_bound(reference.starts.begin(), reference.starts.end(), start - speech_reach);
    double best = 0;
    for (; near != reference.starts.end() && *near <= start + speech_reach; ++near) {
        best = std::max(best, 1 - static_cast<double>(std::llabs(*near - start)) / speech_reach);
    }
    return best;
}

double line_value(const Reference& reference, Span line, Time shift) {
    return reference.speech ? start_score(reference, line, shift) : line_score(reference.pieces, line, shift);
}

double run_score(const std::vector<Span>& lines, std::size_t first, std::size_t last, const Reference& reference,
                 Time shift) {
    double score = 0;
    for (std::size_t i = first; i <= last; ++i) score += line_value(reference, lines[i], shift);
    return score;
}

// Buckets over the shifts from the first reference start less the last input
// start to the last reference start less the first input start.
Votes make_votes(const std::vector<Span>& lines, const Reference& reference) {
    Votes votes;
    Time first = lines.front().start, last = lines.back().start;
    votes.lowest = reference.starts.front() - last;
    Time width = reference.starts.back() - first - votes.lowest;
    while ((width >> votes.bucket_log2) >= (Time{1} << most_bucket_log2)) ++votes.bucket_log2;
    votes.counts.assign(static_cast<std::size_t>(width >> votes.bucket_log2) + 3, 0);
    return votes;
}

// The block's strongest peaks of three neighbouring buckets, each at the mean
// of its votes' buckets.
void block_candidates(const std::vector<Span>& lines, const std::vector<std::size_t>& block, const Reference& reference,
                      Votes& votes, Time at, std::vector<Candidate>& out) {
    std::vector<std::uint16_t>& counts = votes.counts;
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t b = 0; b < block.size(); ++b) {
        std::size_t i = block[b];
        if (b > 0 && lines[i].start == lines[block[b - 1]].start) continue;
        Time base = votes.lowest + lines[i].start;
        for (std::size_t k = 0; k < reference.starts.size(); ++k) {
            std::uint16_t& count = counts[static_cast<std::size_t>((reference.starts[k] - base) >> votes.bucket_log2) + 1];
            count = static_cast<std::uint16_t>(std::min<int>(std::numeric_limits<std::uint16_t>::max() / 4,
                                                             count + reference.weights[k]));
        }
    }
    const int least = full_vote * std::max(3, static_cast<int>(block.size()) / 4);
    const int least_one = (least + 2) / 3;
    // The strongest local maxima, strongest first; only windows holding a bucket of
    // a third of the least are looked at.
    std::pair<int, std::size_t> peaks[peaks_per_block] = {};
    auto window = [&counts](std::size_t k) { return counts[k - 1] + counts[k] + counts[k + 1]; };
    std::size_t unseen = 2;
    for (std::size_t k = 1; k + 1 < counts.size(); ++k) {
        if (counts[k] < least_one) continue;
        for (std::size_t j = std::max(unseen, k - 1); j <= k + 1 && j + 2 < counts.size(); ++j) {
            int sum = window(j);
            if (sum < least || sum < window(j - 1) || sum <= window(j + 1)) continue;
            int at = peaks_per_block;
            while (at > 0 && sum > peaks[at - 1].first) --at;
            if (at == peaks_per_block) continue;
            std::copy_backward(peaks + at, peaks + peaks_per_block - 1, peaks + peaks_per_block);
            peaks[at] = {sum, j};
        }
        unseen = k + 2;
    }
    for (const auto& peak : peaks) {
        if (peak.first == 0) break;
        Time half = Time{1} << (votes.bucket_log2 - 1), sum = 0;
        for (std::size_t k = peak.second - 1; k <= peak.second + 1; ++k) {
            Time middle = votes.lowest + (static_cast<Time>(k - 1) << votes.bucket_log2) + half;
            sum += counts[k] * middle;
        }
        out.push_back({sum / peak.first, static_cast<double>(peak.first), at});
    }
}

// Blocks of block_lines lines with a duration, in order of start.
std::vector<std::vector<std::size_t>> make_blocks(const std::vector<Span>& lines) {
    std::vector<std::vector<std::size_t>> blocks(1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!has_duration(lines[i])) continue;
        if (blocks.back().size() == block_lines) blocks.emplace_back();
        blocks.back().push_back(i);
    }
    return blocks;
}

struct FamilyVotes {
    std::vector<Candidate> candidates;
    Time bucket;  // ms
};

// Candidates of every block, or of at most sample_blocks spread evenly, with
// the lines scaled by the family's voter.
FamilyVotes family_votes(const Input& input, const Reference& reference, int voter, TimeValue unit, bool sample) {
    std::vector<Span> lines = scaled_lines(input, voter, unit);
    std::vector<std::vector<std::size_t>> blocks = make_blocks(lines);
    Votes votes = make_votes(lines, reference);
    std::size_t step = sample ? std::max<std::size_t>(1, blocks.size() / sample_blocks) : 1;
    FamilyVotes result{{}, Time{1} << votes.bucket_log2};
    for (std::size_t b = 0; b < blocks.size(); b += step) {
        const std::vector<std::size_t>& block = blocks[b];
        block_candidates(lines, block, reference, votes, input.lines[block[block.size() / 2]].start, result.candidates);
    }
    return result;
}

// The family's candidates moved to one member, pooled where they lie within a
// bucket of the first of a pool, the strongest pools kept, and 0.
std::vector<Time> pooled_shifts(const std::vector<Candidate>& candidates, int voter, int ratio, TimeValue unit,
                                Time tolerance) {
    std::vector<Candidate> moved = candidates;
    for (Candidate& c : moved) c.shift += scaled(c.at, voter, unit) - scaled(c.at, ratio, unit);
    std::sort(moved.begin(), moved.end(), [](const Candidate& a, const Candidate& b) { return a.shift < b.shift; });
    std::vector<Candidate> pools;
    for (std::size_t i = 0; i < moved.size();) {
        Time first = moved[i].shift;
        double weight = 0, weighted = 0;
        for (; i < moved.size() && moved[i].shift - first <= tolerance; ++i) {
            weight += moved[i].weight;
            weighted += moved[i].weight * static_cast<double>(moved[i].shift);
        }
        pools.push_back({static_cast<Time>(weighted / weight), weight, 0});
    }
    std::sort(pools.begin(), pools.end(), [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    if (pools.size() > most_shifts) pools.resize(most_shifts);
    std::vector<Time> shifts{0};
    for (const Candidate& pool : pools) shifts.push_back(pool.shift);
    return shifts;
}

// The best shift for every line among the candidates: stay on a shift, or
// change to it from the best one at the penalty; lines with the same start
// never change.
std::vector<int> best_path(const std::vector<Span>& lines, const Reference& reference, const std::vector<Time>& shifts) {
    const std::size_t n = lines.size(), count = shifts.size();
    std::vector<double> value(count, 0);
    std::vector<std::size_t> cursor(count, 0);
    std::vector<std::uint8_t> changed(n * count, 0);
    std::vector<int> came_from(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t best = std::max_element(value.begin(), value.end()) - value.begin();
        came_from[i] = static_cast<int>(best);
        double change = value[best] - split_penalty;
        bool may_change = i > 0 && lines[i].start != lines[i - 1].start;
        for (std::size_t c = 0; c < count; ++c) {
            Time start = lines[i].start + shifts[c];
            std::size_t& k = cursor[c];
            while (k < reference.pieces.size() && reference.pieces[k].end <= start) ++k;
            if (may_change && change > value[c]) {
                value[c] = change;
                changed[i * count + c] = 1;
            }
            value[c] += reference.speech ? start_score(reference, lines[i], shifts[c])
                                         : score_from(reference.pieces, k, lines[i], shifts[c]);
        }
    }
    std::vector<int> path(n);
    int c = static_cast<int>(std::max_element(value.begin(), value.end()) - value.begin());
    for (std::size_t i = n; i-- > 0;) {
        path[i] = c;
        if (changed[i * count + c]) c = came_from[i];
    }
    return path;
}

// The exact best shift for the lines within width of centre, by one sweep over
// the corners of their scores; among equals the one that moves least.
// The corners of the start scores: each span start near a line's rises to a peak and falls.
void add_start_corners(const Span& line, const Reference& reference, Time centre, Time width,
                       std::vector<std::pair<Time, double>>& corners) {
    const double slope = 1.0 / speech_reach;
    auto near = std::lower_bound(reference.starts.begin(), reference.starts.end(),
                                 line.start + centre - width - speech_reach);
    for (; near != reference.starts.end() && *near <= line.start + centre + width + speech_reach; ++near) {
        Time peak = *near - line.start;
        corners.push_back({peak - speech_reach, slope});
        corners.push_back({peak, -2 * slope});
        corners.push_back({peak + speech_reach, slope});
    }
}

Time refined_shift(const std::vector<Span>& lines, std::size_t first, std::size_t last, const Reference& reference,
                   Time centre, Time width) {
    std::vector<std::pair<Time, double>> corners{{centre - width, 0.0}, {centre + width, 0.0}};
    for (std::size_t i = first; i <= last; ++i) {
        const Span line = lines[i];
        if (!has_duration(line)) continue;
        if (reference.speech) {
            add_start_corners(line, reference, centre, width, corners);
            continue;
        }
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
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    double value = 0, slope = 0, best_value = -1;
    Time at = corners.front().first, best = centre;
    for (const auto& corner : corners) {
        value += slope * static_cast<double>(corner.first - at);
        at = corner.first;
        slope += corner.second;
        if (at < centre - width || at > centre + width) continue;
        bool better = value > best_value + 1e-9;
        bool equal = !better && value >= best_value - 1e-9;
        if (better || (equal && std::llabs(at) < std::llabs(best))) {
            best_value = std::max(value, best_value);
            best = at;
        }
    }
    return best;
}

Time rounded_to_unit(Time shift, TimeValue unit) {
    Time half = unit / 2;
    return shift >= 0 ? (shift + half) / unit * unit : -((-shift + half) / unit * unit);
}

// The best line to begin the later of two neighbouring segments, within
// boundary_reach of where it begins, never between lines of the same start.
void move_boundary(const std::vector<Span>& lines, const Reference& reference, Segment& earlier, Segment& later) {
    std::size_t low = std::max(earlier.first + 1, later.first > boundary_reach ? later.first - boundary_reach : 0);
    std::size_t high = std::min(later.last, later.first + boundary_reach);
    double gain = 0, best_gain = 0;  // of beginning at i rather than at later.first
    std::size_t best = later.first;
    std::vector<double> difference(high - low + 1);  // later's score less earlier's, per line
    for (std::size_t i = low; i <= high; ++i) {
        difference[i - low] = line_value(reference, lines[i], later.shift) - line_value(reference, lines[i], earlier.shift);
    }
    // Beginning at i instead of later.first gains the differences of lines i..first-1,
    // or loses those of first..i-1.
    for (std::size_t i = later.first; i-- > low;) {
        gain += difference[i - low];
        if (gain > best_gain + 1e-9 && lines[i].start != lines[i - 1].start) best_gain = gain, best = i;
    }
    gain = 0;
    for (std::size_t i = later.first + 1; i <= high; ++i) {
        gain -= difference[i - 1 - low];
        if (gain > best_gain + 1e-9 && lines[i].start != lines[i - 1].start) best_gain = gain, best = i;
    }
    earlier.last = best - 1;
    later.first = best;
}

void settle_segment(const std::vector<Span>& lines, const Reference& reference, Segment& segment, Time centre,
                    Time width, TimeValue unit) {
    segment.shift = rounded_to_unit(refined_shift(lines, segment.first, segment.last, reference, centre, width), unit);
    segment.score = run_score(lines, segment.first, segment.last, reference, segment.shift);
}

// Neighbours whose shifts lie within two refine widths are joined when one
// shift for both loses less than the penalty.
std::vector<Segment> joined_segments(const std::vector<Span>& lines, const Reference& reference,
                                     const std::vector<Segment>& segments, TimeValue unit) {
    std::vector<Segment> joined;
    for (const Segment& segment : segments) {
        if (!joined.empty() && std::llabs(joined.back().shift - segment.shift) <= 2 * refine_width) {
            Segment both{joined.back().first, segment.last, 0, 0};
            Time centre = (joined.back().shift + segment.shift) / 2;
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
std::vector<Segment> refined_runs(const std::vector<Span>& lines, const Reference& reference,
                                  const std::vector<Time>& shifts, TimeValue unit) {
    std::vector<int> path = best_path(lines, reference, shifts);
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || path[i] != path[i - 1]) segments.push_back({i, i, shifts[path[i]], 0});
        segments.back().last = i;
    }
    for (Segment& segment : segments) settle_segment(lines, reference, segment, segment.shift, refine_width, unit);
    return segments;
}

Mapping map_at_ratio(const std::vector<Span>& lines, const Reference& reference, const std::vector<Time>& shifts,
                     int ratio, TimeValue unit) {
    // Again with the exact shifts among the candidates: a run that only beat an
    // inexact candidate of its neighbours goes back to theirs.
    std::vector<Time> exact = shifts;
    for (const Segment& segment : refined_runs(lines, reference, shifts, unit)) exact.push_back(segment.shift);
    std::vector<Segment> segments = refined_runs(lines, reference, exact, unit);
    for (std::size_t s = 1; s < segments.size(); ++s) move_boundary(lines, reference, segments[s - 1], segments[s]);
    for (Segment& segment : segments) segment.score = run_score(lines, segment.first, segment.last, reference, segment.shift);
    Mapping mapping;
    mapping.ratio = ratio;
    mapping.segments = joined_segments(lines, reference, segments, unit);
    for (const Segment& segment : mapping.segments) mapping.score += segment.score;
    mapping.score -= split_penalty * static_cast<double>(mapping.segments.size() - 1);
    return mapping;
}

double family_strength(const FamilyVotes& votes) {
    double strength = 0;
    for (const Candidate& candidate : votes.candidates) strength += candidate.weight;
    return strength;
}

void add_family_mappings(const Input& input, const Reference& reference, const Family& family, TimeValue unit,
                         std::vector<Mapping>& mappings) {
    FamilyVotes votes = family_votes(input, reference, family.voter, unit, false);
    for (int m = 0; m < family.count; ++m) {
        int ratio = family.members[m];
        std::vector<Time> shifts = pooled_shifts(votes.candidates, family.voter, ratio, unit, votes.bucket);
        mappings.push_back(map_at_ratio(scaled_lines(input, ratio, unit), reference, shifts, ratio, unit));
    }
}

// The best mapping of each ratio of ratio 1's family (first) and of the family
// whose sample votes are strongest, if that is another.
std::vector<Mapping> candidate_mappings(const Input& input, const Reference& reference, TimeValue unit) {
    std::size_t strongest = 0;
    double strongest_votes = -1;
    for (std::size_t f = 0; f < std::size(families); ++f) {
        double votes = family_strength(family_votes(input, reference, families[f].voter, unit, true));
        if (votes > strongest_votes) strongest_votes = votes, strongest = f;
    }
    std::vector<Mapping> mappings;
    add_family_mappings(input, reference, families[0], unit, mappings);
    if (strongest != 0) add_family_mappings(input, reference, families[strongest], unit, mappings);
    return mappings;
}

Mapping unmoved(const Input& input, const Reference& reference, TimeValue unit) {
    std::vector<Span> lines = scaled_lines(input, 0, unit);
    Mapping mapping;
    mapping.segments.push_back({0, lines.size() - 1, 0, run_score(lines, 0, lines.size() - 1, reference, 0)});
    mapping.score = mapping.segments[0].score;
    return mapping;
}

Mapping chosen_mapping(const Input& input, const Reference& reference, TimeValue unit) {
    std::vector<Mapping> mappings = candidate_mappings(input, reference, unit);
    const Mapping* best_one = &mappings[0];  // ratio 1
    const Mapping* best = best_one;
    double ratio_margin = 2 * split_penalty + ratio_margin_share * input.scored;
    for (const Mapping& mapping : mappings) {
        if (mapping.ratio != 0 && mapping.score > best->score && mapping.score > best_one->score + ratio_margin) {
            best = &mapping;
        }
    }
    Mapping stay = unmoved(input, reference, unit);
    if (best->score <= stay.score + 1 + stay_margin_share * input.scored) return stay;
    return *best;
}

TimeValue kept_time(Time time) {
    return static_cast<TimeValue>(std::clamp<Time>(time, std::numeric_limits<TimeValue>::min(),
                                                   std::numeric_limits<TimeValue>::max()));
}

Time floor_hundredth(Time time) {
    return time >= 0 ? time / 10 * 10 : -((-time + 9) / 10 * 10);
}

// After the last start of one segment, before the first of the next.
Time boundary_between(Time last_start, Time next_start) {
    Time hundredth = floor_hundredth(next_start - 1);
    return hundredth >= last_start ? hundredth : next_start - 1;
}

// Shifts kept within the range tried, and the segments' times.
Alignment alignment_of(const std::vector<Span>& lines, const Reference& reference, const Mapping& mapping) {
    Alignment alignment;
    alignment.ratio = alignment_ratios[mapping.ratio];
    Time lowest = reference.pieces.front().start, highest = reference.pieces.back().end;
    Time first_start = lines.front().start, last_end = lines.front().end;
    for (const Span& line : lines) last_end = std::max(last_end, line.end);
    Time least_shift = lowest - last_end, most_shift = highest - first_start;
    for (std::size_t s = 0; s < mapping.segments.size(); ++s) {
        const Segment& segment = mapping.segments[s];
        Time from = s == 0 ? floor_hundredth(lines.front().start)
                           : boundary_between(lines[segment.first - 1].start, lines[segment.first].start);
        Time shift = std::clamp(segment.shift, least_shift, most_shift);
        alignment.segments.push_back({kept_time(from), kept_time(shift)});
    }
    Time closing = floor_hundredth(lines.back().start);
    alignment.closing = kept_time(closing < lines.back().start ? closing + 10 : closing);
    return alignment;
}

// The share of the lines with a duration that score more than floor after the move
// (by overlap, or, with by_start, by how near they start to where speech does).
double share_scoring_over(const std::vector<Span>& lines, const Reference& reference, const Mapping& mapping,
                          double floor, bool by_start = false) {
    int over = 0, scored = 0;
    for (const Segment& segment : mapping.segments) {
        for (std::size_t i = segment.first; i <= segment.last; ++i) {
            if (!has_duration(lines[i])) continue;
            ++scored;
            double score = by_start ? start_score(reference, lines[i], segment.shift)
                                    : line_score(reference.pieces, lines[i], segment.shift);
            over += score > floor;
        }
    }
    return scored == 0 ? 0 : static_cast<double>(over) / scored;
}

// Close: for a subtitle, scoring more than close_score; against speech, starting within reach of where it does.
double share_close(const std::vector<Span>& lines, const Reference& reference, const Mapping& mapping) {
    return reference.speech ? share_scoring_over(lines, reference, mapping, 0, true)
                            : share_scoring_over(lines, reference, mapping, close_score);
}

// The reference backwards in time: its lines and rhythm, but none of its timing.
Reference mirrored_reference(const std::vector<EventTimes>& events, bool speech) {
    Time top = 0;
    for (const EventTimes& event : events) top = std::max<Time>(top, event.end);
    std::vector<EventTimes> mirrored;
    for (const EventTimes& event : events) mirrored.push_back({kept_time(top - event.end), kept_time(top - event.start)});
    return make_reference(mirrored, speech);
}

// What the same ratio's best mapping gets against the mirrored reference: the share of lines close to its lines.
void set_chance(const Input& input, const std::vector<EventTimes>& reference_events, bool speech, int ratio,
                TimeValue unit, Alignment& alignment) {
    Reference mirror = mirrored_reference(reference_events, speech);
    std::vector<Mapping> mappings;
    add_family_mappings(input, mirror, Family{ratio, {ratio, 0, 0}, 1}, unit, mappings);
    alignment.close_by_chance = share_close(scaled_lines(input, ratio, unit), mirror, mappings[0]);
}

// Against speech, close is the share of lines that start near where speech does,
// which chance reaches too where speech runs on (a quarter on a film of dense talk).
bool is_trusted(const Alignment& alignment, AlignReference kind) {
    if (kind == AlignReference::speech) {
        return alignment.fit >= lowest_trusted_speech_fit &&
               alignment.close - alignment.close_by_chance >= least_start_excess;
    }
    // Every line close to one of the reference's is no chance, however well the mirror does.
    return alignment.fit >= lowest_trusted_fit &&
           (alignment.close == 1 || alignment.close - alignment.close_by_chance >= least_close_excess);
}

}  // namespace

const Fraction alignment_ratios[alignment_ratio_count] = {
    {1, 1},                      // no change
    {1000, 999}, {999, 1000},    // 24 / 23.976 and back
    {3125, 2997}, {2997, 3125},  // 25 / 23.976 and back
    {25, 24}, {24, 25},          // 25 / 24 and back
    {1200, 1001}, {1001, 1200},  // 30000/1001 / 25 and back
    {1250, 1001}, {1001, 1250},  // 30000/1001 / 24 and back
};

const char* const alignment_ratio_rates[alignment_ratio_count][2] = {
    {"1", "1"},
    {"24", "23.976"}, {"23.976", "24"},
    {"25", "23.976"}, {"23.976", "25"},
    {"25", "24"}, {"24", "25"},
    {"30000/1001", "25"}, {"25", "30000/1001"},
    {"30000/1001", "24"}, {"24", "30000/1001"},
};

Alignment align_events(const std::vector<EventTimes>& input_events, const std::vector<EventTimes>& reference_events,
                       TimeValue unit, AlignReference kind) {
    Reference reference = make_reference(reference_events, kind == AlignReference::speech);
    Input input = make_input(input_events);
    Alignment alignment;
    if (input.scored < fewest_alignment_lines || reference.lines < fewest_alignment_lines) {
        return alignment;
    }
    Mapping mapping = chosen_mapping(input, reference, unit);
    std::vector<Span> lines = scaled_lines(input, mapping.ratio, unit);
    alignment = alignment_of(lines, reference, mapping);
    alignment.fit = share_scoring_over(lines, reference, mapping, 0);
    alignment.close = share_close(lines, reference, mapping);
    set_chance(input, reference_events, reference.speech, mapping.ratio, unit, alignment);
    alignment.status = is_trusted(alignment, kind) ? AlignStatus::aligned : AlignStatus::poor_fit;
    if (alignment.status != AlignStatus::aligned) alignment.segments.clear();
    return alignment;
}

TimeValue alignment_shift(const Alignment& alignment, TimeValue scaled_start) {
    const std::vector<AlignSegment>& segments = alignment.segments;
    if (segments.empty() || scaled_start < segments.front().from || scaled_start > alignment.closing) return 0;
    auto later = std::lower_bound(segments.begin() + 1, segments.end(), scaled_start,
                                  [](const AlignSegment& segment, TimeValue s) { return segment.from < s; });
    return (later - 1)->shift;
}

TimeValue alignment_scaled(const Alignment& alignment, TimeValue time, TimeValue unit) {
    return kept_time(scaled_time(time, alignment.ratio, unit));
}
