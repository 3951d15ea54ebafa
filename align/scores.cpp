/*
 * Turns timed events into a Reference and scores lines, moved by a shift, against it.
 * make_reference leaves starts, ends and disjoint pieces in rising order, and the searches below
 * rely on that. line_value searches afresh for a single line, while run_score carries a
 * ScoreCursor along so that line_value_from only steps on from the last place. Against speech only
 * starts count; otherwise overlap with the pieces and nearness of both edges are added up.
 */
#include "align/scores.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int full_vote = 16;       // a lone start's; less where starts crowd
constexpr Time crowd_width = 1000;  // ms either side

// A start votes less where starts crowd (frame-by-frame signs, karaoke), or
// every block would find its best shift into the crowd.
std::vector<std::uint16_t> start_weights(const std::vector<Time>& starts) {
    std::vector<std::uint16_t> weights(starts.size());
    // Both bounds only move forward, so starts must be sorted. The window holds start i itself, so
    // high - low is at least 1.
    std::size_t low = 0, high = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        while (starts[low] < starts[i] - crowd_width) ++low;
        while (high < starts.size() && starts[high] <= starts[i] + crowd_width) ++high;
        // Whole-number division: three starts in the window get 16 / 3 = 5 each; more than 16
        // would get 0, so the floor of 1 keeps every start voting.
        weights[i] = static_cast<std::uint16_t>(std::max<std::size_t>(1, full_vote / (high - low)));
    }
    return weights;
}

}  // namespace

Reference make_reference(const std::vector<EventTimes>& events, const std::vector<bool>& votes, bool speech) {
    Reference reference;
    reference.speech = speech;
    std::vector<std::pair<Time, int>> edges;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const EventTimes& event = events[i];
        // An event past the end of votes counts as voting, so an empty votes takes every event
        // that has a duration.
        if (event.end <= event.start || (i < votes.size() && !votes[i])) continue;
        edges.push_back({event.start, 1});
        edges.push_back({event.end, -1});
        reference.starts.push_back(event.start);
        ++reference.lines;
    }
    std::sort(edges.begin(), edges.end());
    std::sort(reference.starts.begin(), reference.starts.end());
    // Stacked lines (layers, signs) vote once, or a stack in each would outvote the film.
    reference.starts.erase(std::unique(reference.starts.begin(), reference.starts.end()), reference.starts.end());
    // The edges are in time order, so the ends come out sorted, as unique needs.
    for (const auto& edge : edges) {
        if (edge.second < 0) reference.ends.push_back(edge.first);
    }
    reference.ends.erase(std::unique(reference.ends.begin(), reference.ends.end()), reference.ends.end());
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

std::size_t first_piece_after(const std::vector<Span>& pieces, Time time) {
    // Searches by piece end. A piece that ends exactly at time is passed over, and the result is
    // pieces.size() when none ends later.
    return std::upper_bound(pieces.begin(), pieces.end(), time, [](Time t, const Span& p) { return t < p.end; }) -
           pieces.begin();
}

namespace {

// The line's overlap score moved by shift, from piece k on (the first that ends after its moved start).
double score_from(const std::vector<Span>& pieces, std::size_t k, Span line, Time shift) {
    if (!has_duration(line)) return 0;
    Time start = line.start + shift, end = line.end + shift, length = line.end - line.start;
    double score = 0;
    for (; k < pieces.size() && pieces[k].start < end; ++k) {
        // Positive for each piece reached, as piece k ends after start and the loop stops at the
        // first that begins at or past end. A 2000 ms line sharing 1000 ms with a 4000 ms piece
        // adds 0.25.
        Time overlap = std::min(end, pieces[k].end) - std::max(start, pieces[k].start);
        score += static_cast<double>(overlap) / static_cast<double>(std::max(length, pieces[k].end - pieces[k].start));
    }
    return score;
}

// How near time lies to the sorted times from `at` on: for each within reach, from 1 to none at
// reach, summed, as the exact sweep adds up its corners; `at` is left at the first within reach.
double nearness_from(const std::vector<Time>& times, std::size_t& at, Time time, Time reach) {
    while (at < times.size() && times[at] < time - reach) ++at;
    double sum = 0;
    for (std::size_t k = at; k < times.size() && times[k] <= time + reach; ++k) {
        // With a reach of 200, a time 100 away adds 0.5 and one exactly 200 away adds 0.
        sum += std::max(0.0, 1 - static_cast<double>(std::llabs(times[k] - time)) / static_cast<double>(reach));
    }
    return sum;
}

double nearness(const std::vector<Time>& times, Time time, Time reach) {
    std::size_t at = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), time - reach) - times.begin());
    return nearness_from(times, at, time, reach);
}

// A long line may be followed by a shorter one that ends sooner, so this steps back first;
// nearness_from alone would miss the times behind at.
double nearness_about(const std::vector<Time>& times, std::size_t& at, Time time, Time reach) {
    while (at > 0 && times[at - 1] >= time - reach) --at;
    return nearness_from(times, at, time, reach);
}

}  // namespace

double line_value(const Reference& reference, const TimedLine& line, Time shift) {
    if (!line.votes) return 0;
    Time start = line.span.start + shift;
    if (reference.speech) return nearness(reference.starts, start, speech_reach);
    return score_from(reference.pieces, first_piece_after(reference.pieces, start), line.span, shift) +
           edge_weight * (nearness(reference.starts, start, edge_reach) +
                          nearness(reference.ends, line.span.end + shift, edge_reach));
}

// Piece and start in the cursor only move forward, so a line out of order, or a smaller shift,
// would miss what was already passed.
double line_value_from(const Reference& reference, const TimedLine& line, Time shift, ScoreCursor& cursor) {
    if (!line.votes) return 0;
    Time start = line.span.start + shift;
    if (reference.speech) return nearness_from(reference.starts, cursor.start, start, speech_reach);
    const std::vector<Span>& pieces = reference.pieces;
    while (cursor.piece < pieces.size() && pieces[cursor.piece].end <= start) ++cursor.piece;
    return score_from(pieces, cursor.piece, line.span, shift) +
           edge_weight * (nearness_from(reference.starts, cursor.start, start, edge_reach) +
                          nearness_about(reference.ends, cursor.end, line.span.end + shift, edge_reach));
}

ScoreCursor score_cursor(const Reference& reference, const TimedLine& line, Time shift) {
    // The reach must match line_value_from's: with 150 against speech, starts 151 to 199 ms before
    // the line would be skipped.
    Time start = line.span.start + shift, reach = reference.speech ? speech_reach : edge_reach;
    auto at = [](const std::vector<Time>& times, Time time) {
        return static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), time) - times.begin());
    };
    return {first_piece_after(reference.pieces, start), at(reference.starts, start - reach),
            at(reference.ends, line.span.end + shift - edge_reach)};
}

double run_score(const std::vector<TimedLine>& lines, std::size_t first, std::size_t last, const Reference& reference,
                 Time shift) {
    double score = 0;
    // Reads lines[first] before the loop, so first must be a valid index; last is included.
    ScoreCursor cursor = score_cursor(reference, lines[first], shift);
    for (std::size_t i = first; i <= last; ++i) score += line_value_from(reference, lines[i], shift, cursor);
    return score;
}

// A time exactly at the reach scores 0 and is not close. add_close_shifts in trust.cpp uses the
// same strict bound, and the two must agree for its counts to match.
bool is_close(const Reference& reference, const TimedLine& line, Time shift) {
    if (!line.votes) return false;
    Time start = line.span.start + shift;
    if (reference.speech) return nearness(reference.starts, start, speech_reach) > 0;
    return nearness(reference.starts, start, edge_reach) > 0 || nearness(reference.ends, line.span.end + shift, edge_reach) > 0;
}

