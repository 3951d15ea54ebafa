#include "align/trust.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "align/mapping.h"
#include "align/ratios.h"
#include "align/scores.h"

namespace {

constexpr int least_segment_excess = 3;
constexpr Time segment_chance_reach = 60000;  // ms either side of a segment's shift
constexpr Time chance_step = 10;  // ms
constexpr Time own_shift_width = 2000;        // shifts this near a segment's own are no other place
constexpr int wrong_references = 2;

// The shifts at which a line is close, as rising (+1) and falling (-1) edges,
// within segment_chance_reach of centre: its own intervals merged, so it counts once.
void add_close_edges(const TimedLine& line, const Reference& reference, Time centre,
                     std::vector<std::pair<Time, int>>& edges) {
    if (!line.votes) return;
    Time reach = reference.speech ? speech_reach : edge_reach;
    std::vector<Time> peaks;  // shifts that bring one of its times onto one of the reference's
    auto add_peaks = [&](Time time, const std::vector<Time>& times) {
        auto at = std::lower_bound(times.begin(), times.end(), time + centre - segment_chance_reach - reach);
        for (; at != times.end() && *at <= time + centre + segment_chance_reach + reach; ++at) peaks.push_back(*at - time);
    };
    add_peaks(line.span.start, reference.starts);
    if (!reference.speech) {
        std::size_t starts = peaks.size();
        add_peaks(line.span.end, reference.ends);
        std::inplace_merge(peaks.begin(), peaks.begin() + static_cast<std::ptrdiff_t>(starts), peaks.end());
    }
    for (std::size_t i = 0; i < peaks.size();) {
        Time low = peaks[i] - reach, high = peaks[i] + reach;
        for (++i; i < peaks.size() && peaks[i] - reach <= high; ++i) high = peaks[i] + reach;
        edges.push_back({low, 1});
        edges.push_back({high + 1, -1});
    }
}

// The most close lines the segment reaches at shifts other than its own: the
// edges of every line's close shifts counted into steps of chance_step.
int segment_chance(const std::vector<TimedLine>& lines, const Reference& reference, const Segment& segment) {
    std::vector<std::pair<Time, int>> edges;
    for (std::size_t i = segment.first; i <= segment.last; ++i) add_close_edges(lines[i], reference, segment.shift, edges);
    const Time reach = segment_chance_reach + speech_reach + edge_reach + chance_step;
    const Time lowest = segment.shift - reach;
    std::vector<int> steps(static_cast<std::size_t>(2 * reach / chance_step + 2), 0);
    for (const auto& edge : edges) {
        // a rise counts from the step it falls in, a fall from the step after it: never less than the truth
        Time step = (edge.first - lowest) / chance_step + (edge.second < 0 ? 1 : 0);
        steps[static_cast<std::size_t>(std::clamp<Time>(step, 0, static_cast<Time>(steps.size()) - 1))] += edge.second;
    }
    int count = 0, most = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        count += steps[k];
        Time away = std::llabs(lowest + static_cast<Time>(k) * chance_step - segment.shift);
        if (away >= own_shift_width && away <= segment_chance_reach) most = std::max(most, count);
    }
    return most;
}

// The close lines a segment has over its chance.
int segment_excess(const std::vector<TimedLine>& lines, const Reference& reference, const Segment& segment) {
    return run_close(lines, segment.first, segment.last, reference, segment.shift) -
           segment_chance(lines, reference, segment);
}

// The segment's lines given to its neighbours; false when no cut between them keeps the order.
bool give_away(const std::vector<TimedLine>& lines, const Reference& reference, std::vector<Segment>& segments,
               std::size_t s) {
    if (s == 0) {
        segments[1].first = segments[0].first;
    } else if (s + 1 == segments.size()) {
        segments[s - 1].last = segments[s].last;
    } else if (!split_between(lines, reference, segments[s - 1], segments[s], segments[s + 1])) {
        return false;
    }
    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(s));
    return true;
}

Time latest_end(const std::vector<EventTimes>& events) {
    Time top = 0;
    for (const EventTimes& event : events) top = std::max<Time>(top, event.end);
    return top;
}

TimeValue kept(Time time) {
    return static_cast<TimeValue>(std::clamp<Time>(time, std::numeric_limits<TimeValue>::min(),
                                                   std::numeric_limits<TimeValue>::max()));
}

// The reference backwards in time.
std::vector<EventTimes> mirrored(const std::vector<EventTimes>& events) {
    Time top = latest_end(events);
    std::vector<EventTimes> out;
    for (const EventTimes& event : events) out.push_back({kept(top - event.end), kept(top - event.start)});
    return out;
}

// The reference's lines, each with the gap before it, laid out again in another order.
std::vector<EventTimes> shuffled(const std::vector<EventTimes>& events, std::uint64_t seed) {
    std::vector<EventTimes> sorted = events;
    std::sort(sorted.begin(), sorted.end(), [](const EventTimes& a, const EventTimes& b) { return a.start < b.start; });
    struct Unit {
        Time gap, length;
    };
    std::vector<Unit> units;
    Time previous = sorted.empty() ? 0 : sorted.front().start;
    for (const EventTimes& event : sorted) {
        units.push_back({event.start - previous, static_cast<Time>(event.end) - event.start});
        previous = event.start;
    }
    for (std::size_t i = units.size(); i > 1; --i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        std::swap(units[i - 1], units[(seed >> 33) % i]);
    }
    std::vector<EventTimes> out;
    Time at = sorted.empty() ? 0 : sorted.front().start;
    for (const Unit& unit : units) {
        at += unit.gap;
        out.push_back({kept(at), kept(at + unit.length)});
    }
    return out;
}

}  // namespace

void keep_earned_segments(const std::vector<TimedLine>& lines, const Reference& reference, Mapping& mapping) {
    std::vector<Segment>& segments = mapping.segments;
    const int unknown = -1000000000, kept_anyway = 1000000000;  // kept: no cut gives it away in order
    std::vector<int> excess(segments.size(), unknown);
    while (segments.size() > 1) {
        std::size_t weakest = segments.size();
        int weakest_excess = least_segment_excess;
        for (std::size_t s = 0; s < segments.size(); ++s) {
            if (excess[s] == unknown) excess[s] = segment_excess(lines, reference, segments[s]);
            if (excess[s] < weakest_excess) weakest_excess = excess[s], weakest = s;
        }
        if (weakest == segments.size()) break;
        if (!give_away(lines, reference, segments, weakest)) {
            excess[weakest] = kept_anyway;
            continue;
        }
        excess.erase(excess.begin() + static_cast<std::ptrdiff_t>(weakest));
        // the neighbours that took its lines are judged again
        if (weakest > 0) excess[weakest - 1] = unknown;
        if (weakest < excess.size()) excess[weakest] = unknown;
    }
    score_mapping(lines, reference, mapping);
}

CloseCount count_close(const std::vector<TimedLine>& lines, const Reference& reference, const Mapping& mapping) {
    CloseCount count;
    for (const TimedLine& line : lines) count.lines += line.votes;
    for (const Segment& segment : mapping.segments) {
        count.close += run_close(lines, segment.first, segment.last, reference, segment.shift);
    }
    return count;
}

int chance_close(const std::vector<TimedLine>& unscaled, const std::vector<EventTimes>& reference_events,
                 const std::vector<bool>& reference_votes, bool speech, Fraction ratio, TimeValue unit) {
    int most = 0;
    std::vector<TimedLine> lines = scaled_lines(unscaled, ratio, unit);
    std::vector<EventTimes> voting;
    for (std::size_t i = 0; i < reference_events.size(); ++i) {
        if (i >= reference_votes.size() || reference_votes[i]) voting.push_back(reference_events[i]);
    }
    for (int w = 0; w < wrong_references; ++w) {
        std::vector<EventTimes> wrong = w == 0 ? mirrored(voting) : shuffled(voting, 7919u * static_cast<unsigned>(w));
        Reference reference = make_reference(wrong, {}, speech);
        if (reference.lines == 0) continue;
        Mapping mapping = mapping_at(unscaled, reference, ratio, unit);
        if (mapping.segments.empty()) continue;
        keep_earned_segments(lines, reference, mapping);
        most = std::max(most, count_close(lines, reference, mapping).close);
    }
    return most;
}

int least_trusted_close(int lines, int chance) {
    int excess = std::max(least_excess_lines, static_cast<int>(least_excess_share * lines + 0.999));
    return chance + excess;
}
