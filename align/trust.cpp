#include "align/trust.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "align/mapping.h"
#include "align/ratios.h"
#include "align/scores.h"

namespace {

constexpr int least_segment_excess = 3;
constexpr Time segment_chance_reach = 30000;  // ms either side of a segment's shift
constexpr Time chance_step = 10;  // ms
constexpr Time own_shift_width = 2000;        // shifts this near a segment's own are no other place

// What a segment's lines reach: at its own shift, and at every other within
// segment_chance_reach, as counts in steps of chance_step (the edges of each
// line's close shifts; a sum over its lines, so lines it takes are added on).
struct SegmentChance {
    Time reach = 0;          // either side of the shift looked at
    Time near = 0;           // shifts nearer its own than this are no other place
    Time lowest = 0;         // the shift of the first step
    std::vector<int> steps;  // rises and falls of the count
    int close = 0;           // at its own shift
};

SegmentChance start_chance(Time shift, Time near, Time reach) {
    SegmentChance chance;
    chance.near = near;
    chance.reach = reach;
    Time margin = reach + speech_reach + edge_reach + chance_step;
    chance.lowest = shift - margin;
    chance.steps.assign(static_cast<std::size_t>(2 * margin / chance_step + 2), 0);
    return chance;
}

// A rise counts from the step it falls in, a fall from the step after it: never less than the truth.
void add_edge(SegmentChance& chance, Time at, int rise) {
    Time step = (at - chance.lowest) / chance_step + (rise < 0 ? 1 : 0);
    chance.steps[static_cast<std::size_t>(std::clamp<Time>(step, 0, static_cast<Time>(chance.steps.size()) - 1))] += rise;
}

// Where the reference's times come near a line's, as the lines of a segment go by in order of
// time: each window starts at or after the last one, so it is found by stepping on, not searched.
struct TimesWindow {
    const std::vector<Time>* times;
    std::size_t from = 0;  // the first time at or past the window's start
    std::size_t to = 0;    // the first past its end
    bool placed = false;
};

void move_window(TimesWindow& window, Time low, Time high) {
    const std::vector<Time>& times = *window.times;
    if (!window.placed || (window.from > 0 && times[window.from - 1] >= low)) {
        window.from = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), low) - times.begin());
        window.to = window.from;
        window.placed = true;
    }
    while (window.from < times.size() && times[window.from] < low) ++window.from;
    if (window.to < window.from) window.to = window.from;
    while (window.to < times.size() && times[window.to] <= high) ++window.to;
    while (window.to > window.from && times[window.to - 1] > high) --window.to;
}

// The shifts at which a line is close, near the segment's: each an interval
// around a shift that brings one of its times onto one of the reference's,
// the line's own intervals merged, so that it counts once. True when the line
// is close at the segment's own shift, as is_close tells: a time of the
// reference nearer than the reach.
bool add_close_shifts(const TimedLine& line, const Reference& reference, Time centre, TimesWindow& starts,
                      TimesWindow& ends, SegmentChance& chance) {
    if (!line.votes) return false;
    const Time reach = reference.speech ? speech_reach : edge_reach, around = chance.reach + reach;
    const Time start = line.span.start, end = line.span.end;
    move_window(starts, start + centre - around, start + centre + around);
    const Time* a = reference.starts.data() + starts.from;
    const Time* a_end = reference.starts.data() + starts.to;
    const Time* b = a_end;  // none against speech
    const Time* b_end = a_end;
    if (!reference.speech) {
        move_window(ends, end + centre - around, end + centre + around);
        b = reference.ends.data() + ends.from;
        b_end = reference.ends.data() + ends.to;
    }
    bool close = false, open = false;
    Time low = 0, high = 0;
    while (a < a_end || b < b_end) {  // the shifts of both in one rising order
        Time shift = b == b_end || (a < a_end && *a - start <= *b - end) ? *a++ - start : *b++ - end;
        close = close || (shift - centre < reach && centre - shift < reach);
        if (open && shift - reach <= high) {
            high = shift + reach;
            continue;
        }
        if (open) {
            add_edge(chance, low, 1);
            add_edge(chance, high + 1, -1);
        }
        low = shift - reach;
        high = shift + reach;
        open = true;
    }
    if (open) {
        add_edge(chance, low, 1);
        add_edge(chance, high + 1, -1);
    }
    return close;
}

void add_lines(const std::vector<TimedLine>& lines, const Reference& reference, Time shift, std::size_t first,
               std::size_t last, SegmentChance& chance) {
    TimesWindow starts{&reference.starts}, ends{&reference.ends};
    for (std::size_t i = first; i <= last; ++i) {
        chance.close += add_close_shifts(lines[i], reference, shift, starts, ends, chance);
    }
}

// The close lines a segment has over the most it reaches at any other shift.
int excess_of(const SegmentChance& chance, Time shift) {
    int count = 0, most = 0;
    for (std::size_t k = 0; k < chance.steps.size(); ++k) {
        count += chance.steps[k];
        Time away = std::llabs(chance.lowest + static_cast<Time>(k) * chance_step - shift);
        if (away >= chance.near && away <= chance.reach) most = std::max(most, count);
    }
    return chance.close - most;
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

// The reference backwards in time.
std::vector<EventTimes> mirrored(const std::vector<EventTimes>& events) {
    Time top = latest_end(events);
    std::vector<EventTimes> out;
    for (const EventTimes& event : events) out.push_back({kept_time(top - event.end), kept_time(top - event.start)});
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
        out.push_back({kept_time(at), kept_time(at + unit.length)});
    }
    return out;
}

}  // namespace

void keep_earned_segments(const std::vector<TimedLine>& lines, const Reference& reference, Mapping& mapping) {
    std::vector<Segment>& segments = mapping.segments;
    std::vector<SegmentChance> chances;
    if (segments.size() < 2) return score_mapping(lines, reference, mapping);
    std::vector<int> excess;  // least_segment_excess for one that no cut gives away in order
    for (const Segment& segment : segments) {
        chances.push_back(start_chance(segment.shift, own_shift_width, segment_chance_reach));
        add_lines(lines, reference, segment.shift, segment.first, segment.last, chances.back());
        excess.push_back(excess_of(chances.back(), segment.shift));
    }
    while (segments.size() > 1) {
        std::size_t weakest = std::min_element(excess.begin(), excess.end()) - excess.begin();
        if (excess[weakest] >= least_segment_excess) break;
        Segment given = segments[weakest];
        Time earlier_last = weakest > 0 ? segments[weakest - 1].last : 0;
        if (!give_away(lines, reference, segments, weakest)) {
            excess[weakest] = least_segment_excess;
            continue;
        }
        chances.erase(chances.begin() + static_cast<std::ptrdiff_t>(weakest));
        excess.erase(excess.begin() + static_cast<std::ptrdiff_t>(weakest));
        // the neighbours that took its lines count them in and are judged again
        if (weakest > 0 && static_cast<Time>(segments[weakest - 1].last) > earlier_last) {
            Segment& earlier = segments[weakest - 1];
            add_lines(lines, reference, earlier.shift, given.first, earlier.last, chances[weakest - 1]);
            excess[weakest - 1] = excess_of(chances[weakest - 1], earlier.shift);
        }
        if (weakest < segments.size() && segments[weakest].first <= given.last) {
            Segment& later = segments[weakest];
            add_lines(lines, reference, later.shift, later.first, given.last, chances[weakest]);
            excess[weakest] = excess_of(chances[weakest], later.shift);
        }
    }
    // neighbours left with one shift are one segment
    std::vector<Segment> joined;
    for (const Segment& segment : segments) {
        if (!joined.empty() && joined.back().shift == segment.shift) joined.back().last = segment.last;
        else joined.push_back(segment);
    }
    segments = joined;
    score_mapping(lines, reference, mapping);
}

std::vector<TimedLine> lines_within_reference(const std::vector<TimedLine>& lines, const Reference& reference,
                                              const Mapping& mapping) {
    std::vector<TimedLine> within = lines;
    Time lowest = reference.pieces.front().start - outside_margin, highest = reference.pieces.back().end + outside_margin;
    for (const Segment& segment : mapping.segments) {
        for (std::size_t i = segment.first; i <= segment.last; ++i) {
            Time start = lines[i].span.start + segment.shift;
            if (start < lowest || start > highest) within[i].votes = false;
        }
    }
    return within;
}

std::vector<Part> film_thirds(const std::vector<TimedLine>& lines) {
    std::size_t voting = 0;
    for (const TimedLine& line : lines) voting += line.votes;
    std::vector<Part> parts;
    if (voting < film_parts * least_part_lines) return parts;  // too few to tell a part from chance
    std::size_t seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (parts.empty() || (lines[i].votes && seen == voting * parts.size() / film_parts && parts.size() < film_parts)) {
            if (!parts.empty()) parts.back().last = i - 1;
            parts.push_back({i, lines.size() - 1});
        }
        seen += lines[i].votes;
    }
    return parts;
}

CloseCount count_close(const std::vector<TimedLine>& lines, const Reference& reference, const Mapping& mapping,
                       const std::vector<Part>& parts) {
    CloseCount count;
    for (const TimedLine& line : lines) count.lines += line.votes;
    for (const Segment& segment : mapping.segments) {
        for (std::size_t i = segment.first; i <= segment.last; ++i) {
            if (!is_close(reference, lines[i], segment.shift)) continue;
            ++count.close;
            for (std::size_t p = 0; p < parts.size(); ++p) count.part_close[p] += parts[p].first <= i && i <= parts[p].last;
        }
    }
    return count;
}

namespace {

// One search against a wrong reference, and what it lined up.
struct WrongSearch {
    const std::vector<TimedLine>* unscaled;
    const std::vector<TimedLine>* lines;
    std::vector<EventTimes> wrong;
    bool speech;
    Fraction ratio;
    TimeValue unit;
    const std::vector<Part>* parts;
    CloseCount close;
};

void search_wrong(WrongSearch& search) {
    Reference reference = make_reference(search.wrong, {}, search.speech);
    if (reference.lines == 0) return;
    Mapping mapping = mapping_at(*search.unscaled, reference, search.ratio, search.unit);
    if (mapping.segments.empty()) return;
    keep_earned_segments(*search.lines, reference, mapping);
    search.close = count_close(*search.lines, reference, mapping, *search.parts);
}

void* search_wrong_thread(void* search) {
    search_wrong(*static_cast<WrongSearch*>(search));
    return nullptr;
}

}  // namespace

CloseCount chance_close(const std::vector<TimedLine>& unscaled, const std::vector<EventTimes>& reference_events,
                        const std::vector<bool>& reference_votes, bool speech, Fraction ratio, TimeValue unit,
                        const std::vector<Part>& parts) {
    std::vector<TimedLine> lines = scaled_lines(unscaled, ratio, unit);
    std::vector<EventTimes> voting;
    for (std::size_t i = 0; i < reference_events.size(); ++i) {
        if (i >= reference_votes.size() || reference_votes[i]) voting.push_back(reference_events[i]);
    }
    WrongSearch searches[2] = {{&unscaled, &lines, mirrored(voting), speech, ratio, unit, &parts, {}},
                               {&unscaled, &lines, shuffled(voting, 7919u), speech, ratio, unit, &parts, {}}};
    // The two searches are apart and each as long as the real one: the second runs beside the first where it can.
    pthread_t beside;
    bool started = pthread_create(&beside, nullptr, search_wrong_thread, &searches[1]) == 0;
    search_wrong(searches[0]);
    if (started) pthread_join(beside, nullptr);
    else search_wrong(searches[1]);
    CloseCount most = searches[0].close;
    most.close = std::max(most.close, searches[1].close.close);
    for (int p = 0; p < film_parts; ++p) most.part_close[p] = std::max(most.part_close[p], searches[1].close.part_close[p]);
    return most;
}

int least_trusted_close(int lines, int chance) {
    int share = static_cast<int>(std::ceil(least_excess_share * lines));
    int spread = static_cast<int>(std::ceil(chance_spreads * std::sqrt(static_cast<double>(chance))));
    return chance + std::max({least_excess_lines, share, spread});
}

int least_trusted_part_close(int chance) {
    int spread = static_cast<int>(std::ceil(part_chance_spreads * std::sqrt(static_cast<double>(chance))));
    return chance + std::max(least_part_excess_lines, spread);
}
