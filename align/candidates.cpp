#include "align/candidates.h"

#include <algorithm>
#include <cmath>

#include "align/ratios.h"

namespace {

// A block of lines spans a few minutes of a long film; a short one has fewer lines a block, so that
// a break in it still has blocks of its own on each side.
constexpr std::size_t most_block_lines = 32;
constexpr std::size_t least_block_lines = 12;
constexpr std::size_t least_blocks = 8;
constexpr int full_vote = 16;  // as a lone reference start votes
constexpr int sample_blocks = 16;
constexpr int peaks_per_block = 3;
constexpr int least_bucket_log2 = 7;  // 128 ms
constexpr int most_bucket_log2 = 18;  // 2^18 buckets
// Where blocks vote within reach, the buckets of a ten-hour film, whatever the film's length;
// 2^22 of them at most (16 MB).
constexpr int reaching_bucket_log2 = 9;  // 512 ms
constexpr int most_reaching_log2 = 22;
constexpr std::size_t most_shifts = 48;
// A block votes with at most this many of the reference's starts either side of where
// the film's shift puts it: the shifts between parts of one film lie well within that
// many lines, and voting costs lines x starts.
constexpr std::size_t reach_starts = 2048;

struct Votes {
    std::vector<std::uint32_t> counts;
    Time lowest = 0;
    int bucket_log2 = least_bucket_log2;
};

// Buckets of at least 2^least_log2 ms, at most 2^most_log2 of them, over the
// shifts from the first reference start less the last input start to the last
// reference start less the first input start: relative to the input, so an
// input moved first votes into the same buckets.
Votes make_votes(const std::vector<TimedLine>& lines, const Reference& reference, int least_log2, int most_log2) {
    Votes votes;
    votes.bucket_log2 = least_log2;
    Time first = lines.front().span.start, last = lines.back().span.start;
    votes.lowest = reference.starts.front() - last;
    Time width = reference.starts.back() - first - votes.lowest;
    while ((width >> votes.bucket_log2) >= (Time{1} << most_log2)) ++votes.bucket_log2;
    votes.counts.assign(static_cast<std::size_t>(width >> votes.bucket_log2) + 3, 0);
    return votes;
}

// A run of the reference's starts, [first, last).
struct StartRange {
    std::size_t first;
    std::size_t last;
};

// Blocks of voting lines, in order of start.
std::vector<std::vector<std::size_t>> make_blocks(const std::vector<TimedLine>& lines) {
    std::size_t voting = 0;
    for (const TimedLine& line : lines) voting += line.votes;
    const std::size_t block_lines = std::clamp(voting / least_blocks, least_block_lines, most_block_lines);
    std::vector<std::vector<std::size_t>> blocks(1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].votes) continue;
        if (blocks.back().size() == block_lines) blocks.emplace_back();
        blocks.back().push_back(i);
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

// The bucket a pair of a reference start and a line's start votes into.
std::size_t bucket_of(const Votes& votes, Time reference_start, Time line_start) {
    return static_cast<std::size_t>((reference_start - votes.lowest - line_start) >> votes.bucket_log2) + 1;
}

// The block's strongest peaks of three neighbouring buckets, each at the mean
// of its votes' buckets.
void block_candidates(const std::vector<TimedLine>& lines, const std::vector<std::size_t>& block, const Reference& reference,
                      StartRange starts, Votes& votes, Time at, std::vector<Candidate>& out) {
    std::vector<std::uint32_t>& counts = votes.counts;
    // Only the buckets the block's votes reach are looked at, and cleared again after.
    const std::size_t lowest = bucket_of(votes, reference.starts[starts.first], lines[block.back()].span.start);
    const std::size_t highest = bucket_of(votes, reference.starts[starts.last - 1], lines[block.front()].span.start);
    for (std::size_t b = 0; b < block.size(); ++b) {
        std::size_t i = block[b];
        if (b > 0 && lines[i].span.start == lines[block[b - 1]].span.start) continue;
        Time base = votes.lowest + lines[i].span.start;
        for (std::size_t k = starts.first; k < starts.last; ++k) {
            // a block of 32 lines votes at most 32 x 16 a start: no count overflows
            counts[static_cast<std::size_t>((reference.starts[k] - base) >> votes.bucket_log2) + 1] += reference.weights[k];
        }
    }
    const int least = full_vote * std::max(3, static_cast<int>(block.size()) / 4);
    const int least_one = (least + 2) / 3;
    // The strongest local maxima, strongest first; only windows holding a bucket of
    // a third of the least are looked at.
    std::pair<int, std::size_t> peaks[peaks_per_block] = {};
    auto window = [&counts](std::size_t k) { return static_cast<int>(counts[k - 1] + counts[k] + counts[k + 1]); };
    std::size_t unseen = 2;
    for (std::size_t k = lowest; k <= highest; ++k) {
        if (counts[k] < static_cast<std::uint32_t>(least_one)) continue;
        for (std::size_t j = std::max(unseen, k - 1); j <= k + 1 && j + 2 < counts.size(); ++j) {
            int sum = window(j);
            if (sum < least || sum < window(j - 1) || sum <= window(j + 1)) continue;
            int place = peaks_per_block;
            while (place > 0 && sum > peaks[place - 1].first) --place;
            if (place == peaks_per_block) continue;
            std::copy_backward(peaks + place, peaks + peaks_per_block - 1, peaks + peaks_per_block);
            peaks[place] = {sum, j};
        }
        unseen = k + 2;
    }
    // A block whose every start lies in a crowd votes too weakly for the least: its strongest window stands.
    if (peaks[0].first == 0) {
        for (std::size_t j = std::max<std::size_t>(2, lowest - 1); j <= highest + 1 && j + 2 < counts.size(); ++j) {
            if (window(j) > peaks[0].first) peaks[0] = {window(j), j};
        }
    }
    for (const auto& peak : peaks) {
        if (peak.first == 0) break;
        Time half = Time{1} << (votes.bucket_log2 - 1), sum = 0;
        for (std::size_t k = peak.second - 1; k <= peak.second + 1; ++k) {
            Time middle = votes.lowest + (static_cast<Time>(k - 1) << votes.bucket_log2) + half;
            sum += counts[k] * middle;
        }
        out.push_back({floor_divided(sum, peak.first), static_cast<double>(peak.first), at});
    }
    std::fill(counts.begin() + static_cast<std::ptrdiff_t>(lowest), counts.begin() + static_cast<std::ptrdiff_t>(highest + 1), 0);
}

// The reference's starts a block votes with: all of them, or in a long film those within
// reach_starts of where the block's lines fall at the shift.
StartRange block_starts(const std::vector<TimedLine>& lines, const std::vector<std::size_t>& block,
                        const Reference& reference, bool whole, Time shift) {
    const std::vector<Time>& starts = reference.starts;
    if (whole) return {0, starts.size()};
    std::size_t first = static_cast<std::size_t>(
        std::lower_bound(starts.begin(), starts.end(), lines[block.front()].span.start + shift) - starts.begin());
    std::size_t last = static_cast<std::size_t>(
        std::upper_bound(starts.begin(), starts.end(), lines[block.back()].span.start + shift) - starts.begin());
    return {first > reach_starts ? first - reach_starts : 0, std::min(starts.size(), last + reach_starts)};
}

// The blocks' candidates, each block voting every step-th; one shift centres every block's starts unless whole.
std::vector<Candidate> voted_candidates(const std::vector<TimedLine>& unscaled, const std::vector<TimedLine>& lines,
                                        const std::vector<std::vector<std::size_t>>& blocks, const Reference& reference,
                                        Votes& votes, std::size_t step, bool whole, Time shift) {
    std::vector<Candidate> candidates;
    for (std::size_t b = 0; b < blocks.size(); b += step) {
        const std::vector<std::size_t>& block = blocks[b];
        block_candidates(lines, block, reference, block_starts(lines, block, reference, whole, shift), votes,
                         unscaled[block[block.size() / 2]].span.start, candidates);
    }
    return candidates;
}

}  // namespace

FamilyVotes family_votes(const std::vector<TimedLine>& unscaled, const Reference& reference, Fraction voter, TimeValue unit,
                         bool sample) {
    std::vector<TimedLine> lines = scaled_lines(unscaled, voter, unit);
    std::vector<std::vector<std::size_t>> blocks = make_blocks(lines);
    std::size_t sampled = std::max<std::size_t>(1, blocks.size() / sample_blocks);
    // Every block votes with every start, but in a long film: there the blocks sampled first, over
    // every start, give the shift about which each block votes. A long film's buckets are those of
    // ten hours, however long it is, so that the sampled blocks' peaks stand out of the noise.
    bool long_film = reference.starts.size() > 2 * reach_starts;
    bool whole = sample || !long_film;
    Votes votes = long_film ? make_votes(lines, reference, reaching_bucket_log2, most_reaching_log2)
                            : make_votes(lines, reference, least_bucket_log2, most_bucket_log2);
    FamilyVotes result{{}, Time{1} << votes.bucket_log2};
    Time shift = 0;
    if (!whole) {
        std::vector<Candidate> first = voted_candidates(unscaled, lines, blocks, reference, votes, sampled, true, 0);
        std::vector<Time> pooled = pooled_shifts(first, voter, voter, unit, result.bucket);
        if (pooled.empty()) return result;
        shift = pooled.front();
    }
    result.candidates = voted_candidates(unscaled, lines, blocks, reference, votes, sample ? sampled : 1, whole, shift);
    return result;
}

std::vector<Time> pooled_shifts(const std::vector<Candidate>& candidates, Fraction voter, Fraction ratio,
                                TimeValue unit, Time tolerance) {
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
        pools.push_back({static_cast<Time>(std::floor(weighted / weight)), weight, 0});
    }
    std::stable_sort(pools.begin(), pools.end(), [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    if (pools.size() > most_shifts) pools.resize(most_shifts);
    std::vector<Time> shifts;
    for (const Candidate& pool : pools) shifts.push_back(pool.shift);
    return shifts;
}

double votes_strength(const FamilyVotes& votes) {
    double strength = 0;
    for (const Candidate& candidate : votes.candidates) strength += candidate.weight;
    return strength;
}
