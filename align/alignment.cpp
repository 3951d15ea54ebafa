/*
 * Decides whether and how a subtitle's events can be moved onto a reference, and returns the
 * result as a ratio, a table of shifts and the counts behind the verdict. Events become lines
 * sorted by start, a mapping is searched for on the unscaled lines, and its segments are then
 * pruned and counted on the scaled ones. The count of close lines is weighed against what chance
 * reaches, first for the whole input and then for each part. The shift table is written only after
 * each of these tests has passed.
 */
#include "align/alignment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "align/lines.h"
#include "align/mapping.h"
#include "align/ratios.h"
#include "align/scores.h"
#include "align/trust.h"
#include "retime/event_times.h"

namespace {

// The input in order of start, times as the events hold them.
std::vector<TimedLine> make_lines(const std::vector<EventTimes>& events, const std::vector<bool>& votes) {
    std::vector<TimedLine> lines;
    lines.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        Span span{events[i].start, events[i].end};
        // Exactly 600000 ms still votes, 600001 does not. A line without a vote stays in the list.
        bool votes_by_time = has_duration(span) && span.end - span.start <= longest_voting_line;
        // Votes are looked up by position in the file, so this must come before the sort. Events
        // past the end of the votes list count as voting.
        lines.push_back({span, votes_by_time && (i >= votes.size() || votes[i])});
    }
    // Stable, so events with the same start keep their file order.
    std::stable_sort(lines.begin(), lines.end(), [](const TimedLine& a, const TimedLine& b) { return a.span.start < b.span.start; });
    return lines;
}

Time floor_hundredth(Time time) {
    return floor_divided(time, 10) * 10;
}

// After the last start of one segment, before the first of the next.
Time boundary_between(Time last_start, Time next_start) {
    // Starts from next_start - 1 because a start equal to the boundary still belongs to the
    // earlier segment. Starts 1000 and 1237 give 1230; 1234 and 1238 give 1237, as 1230 would cut
    // off the start at 1234.
    Time hundredth = floor_hundredth(next_start - 1);
    return hundredth >= last_start ? hundredth : next_start - 1;
}

bool is_listed(Fraction ratio) {
    for (const Fraction& listed : alignment_ratios) {
        if (same_ratio(listed, ratio)) return true;
    }
    return false;
}

// Shifts kept within the range tried, and the segments' times as the points of a
// hard table with nothing below zero: where a segment would take its first point
// below zero, the point moves up to where the shift brings it to zero (earlier
// starts there would land below zero, so stop at it anyway).
void set_segments(const std::vector<TimedLine>& lines, const Reference& reference, const Mapping& mapping,
                  Alignment& alignment) {
    Time lowest = reference.pieces.front().start, highest = reference.pieces.back().end;
    Time first_start = lines.front().span.start, last_end = lines.front().span.end;
    // Lines are sorted by start, so the latest end may belong to any of them.
    for (const TimedLine& line : lines) last_end = std::max(last_end, line.span.end);
    Time least_shift = lowest - last_end, most_shift = highest - first_start;
    Time closing = floor_hundredth(lines.back().span.start);
    // Rounds up so that the last start is still covered: 1234 gives 1240, while 1230 stays.
    closing = closing < lines.back().span.start ? closing + 10 : closing;
    for (std::size_t s = 0; s < mapping.segments.size(); ++s) {
        const Segment& segment = mapping.segments[s];
        Time from = s == 0 ? floor_hundredth(lines.front().span.start)
                           : boundary_between(lines[segment.first - 1].span.start, lines[segment.first].span.start);
        Time shift = std::clamp(segment.shift, least_shift, most_shift);
        // With a shift of -40 and a first start of 0, the point moves up to 40, which lands on 0.
        from = std::max<Time>({from, 0, -shift});
        // raised over the next boundary, a segment has no start of its own left
        if (!alignment.segments.empty() && from <= alignment.segments.back().from) alignment.segments.pop_back();
        alignment.segments.push_back({kept_time(from), kept_time(shift)});
    }
    const AlignSegment& last = alignment.segments.back();
    // The closing point obeys the same floor at zero and never precedes the last segment's own
    // point.
    alignment.closing = kept_time(std::max<Time>({closing, -Time{last.shift}, last.from}));
}

}  // namespace

Alignment align_events(const std::vector<EventTimes>& input_events, const std::vector<EventTimes>& reference_events,
                       TimeValue unit, AlignReference kind, const AlignVotes& votes) {
    Alignment alignment;
    const std::size_t most = most_alignment_lines;
    if (input_events.size() > most || reference_events.size() > most) {
        alignment.status = AlignStatus::too_many_lines;
        return alignment;
    }
    bool speech = kind == AlignReference::speech;
    Reference reference = make_reference(reference_events, votes.reference, speech);
    std::vector<TimedLine> unscaled = make_lines(input_events, votes.input);
    for (const TimedLine& line : unscaled) alignment.lines += line.votes;
    // Returns with the default status, too_few_lines.
    if (alignment.lines < fewest_alignment_lines || reference.lines < fewest_alignment_lines) return alignment;
    Mapping mapping = best_mapping(unscaled, reference, unit);
    // Set ahead of the checks, so it stands both for an empty mapping and for the return below
    // fewest_close_lines.
    alignment.status = AlignStatus::too_few_close;
    if (mapping.segments.empty()) return alignment;
    std::vector<TimedLine> lines = scaled_lines(unscaled, mapping.ratio, unit);
    keep_earned_segments(lines, reference, mapping);
    std::vector<TimedLine> within = lines_within_reference(lines, reference, mapping);
    std::vector<Part> parts = film_thirds(within);
    CloseCount close = count_close(within, reference, mapping, parts);
    CloseCount chance = chance_close(unscaled, reference_events, votes.reference, speech, mapping.ratio, unit, parts);
    // Must run before the next line, while alignment.lines still counts every voting line: 160
    // voting with 42 within gives 118 outside.
    alignment.outside = alignment.lines - close.lines;
    alignment.lines = close.lines;
    alignment.close = close.close;
    alignment.chance = chance.close;
    alignment.least_close = std::max(fewest_close_lines, least_trusted_close(alignment.lines, alignment.chance));
    alignment.ratio = mapping.ratio;
    alignment.listed_ratio = is_listed(mapping.ratio);
    if (alignment.close < fewest_close_lines) return alignment;
    if (alignment.close < alignment.least_close) {
        alignment.status = AlignStatus::near_chance;
        return alignment;
    }
    // With no parts the loop does nothing and the overall test alone decides.
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (close.part_close[p] >= least_trusted_part_close(chance.part_close[p])) continue;
        alignment.status = AlignStatus::part_near_chance;
        // Part positions index the unscaled lines here, so the times reported are the input's own,
        // before the ratio.
        alignment.part_from = kept_time(unscaled[parts[p].first].span.start);
        alignment.part_to = kept_time(unscaled[parts[p].last].span.start);
        return alignment;
    }
    alignment.status = AlignStatus::aligned;
    // Takes all scaled lines, not just those within the reference, so that the table also covers
    // the lines outside it.
    set_segments(lines, reference, mapping, alignment);
    return alignment;
}

