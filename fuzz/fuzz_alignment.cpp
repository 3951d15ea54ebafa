// The alignment's mapping of any two event lists: no crash; every shift lies
// within the range tried (from the first reference start less the last scaled
// input end to the last reference end less the first scaled input start, of
// the reference's lines with a duration); no point of the table below zero; the
// input's order kept; a list aligned with itself moves nothing, if it is aligned.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "align/alignment.h"
#include "retime/event_times.h"
#include "tests/alignment_mapping.h"

namespace {

// Eight bytes an event: start, then length (negative ones kept, as files hold them).
std::vector<EventTimes> events_of(const std::uint8_t* data, std::size_t size) {
    std::vector<EventTimes> events;
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        std::int32_t start, length;
        std::memcpy(&start, data + at, 4);
        std::memcpy(&length, data + at + 4, 4);
        // Within two hours: film-like times, and runs quick enough to fuzz.
        start = static_cast<std::int32_t>(static_cast<std::uint32_t>(start) % 7200000u);
        length = length % 20000;
        events.push_back({start, static_cast<TimeValue>(std::int64_t{start} + length)});
    }
    return events;
}

void check_range(const Alignment& alignment, const std::vector<EventTimes>& input,
                 const std::vector<EventTimes>& reference, TimeValue unit) {
    std::int64_t first_start = std::numeric_limits<std::int64_t>::max(), last_end = std::numeric_limits<std::int64_t>::min();
    for (const EventTimes& event : input) {
        first_start = std::min(first_start, scaled_time(event.start, alignment.ratio, unit));
        last_end = std::max(last_end, scaled_time(event.end, alignment.ratio, unit));
    }
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max(), highest = std::numeric_limits<std::int64_t>::min();
    for (const EventTimes& event : reference) {
        if (event.end <= event.start) continue;
        lowest = std::min<std::int64_t>(lowest, event.start);
        highest = std::max<std::int64_t>(highest, event.end);
    }
    std::int64_t least = std::max<std::int64_t>(lowest - last_end, std::numeric_limits<TimeValue>::min());
    std::int64_t most = std::min<std::int64_t>(highest - first_start, std::numeric_limits<TimeValue>::max());
    for (std::size_t s = 0; s < alignment.segments.size(); ++s) {
        const AlignSegment& segment = alignment.segments[s];
        if (segment.shift < least || segment.shift > most) std::abort();
        if (s > 0 && segment.from <= alignment.segments[s - 1].from) std::abort();
        if (segment.from < 0 || std::int64_t{segment.from} + segment.shift < 0) std::abort();
    }
}

// No start, after the move, before one that started before it. A start that the mapping would
// put below zero lies before the table's first point, which is never below zero, and stays.
void check_order(const Alignment& alignment, std::vector<EventTimes> input, TimeValue unit) {
    std::sort(input.begin(), input.end(), [](const EventTimes& a, const EventTimes& b) { return a.start < b.start; });
    std::int64_t previous = std::numeric_limits<std::int64_t>::min();
    for (const EventTimes& event : input) {
        TimeValue scaled = alignment_scaled(alignment, event.start, unit);
        if (scaled < alignment.segments.front().from) continue;
        std::int64_t moved = std::int64_t{scaled} + alignment_shift(alignment, scaled);
        if (moved < previous) std::abort();
        previous = moved;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const TimeValue unit = data[0] & 1 ? 10 : 1;
    // The second byte tells how many events are the input's; the rest are the reference's.
    const std::size_t split = std::min<std::size_t>(size - 2, std::size_t{data[1]} * 8);
    std::vector<EventTimes> input = events_of(data + 2, split);
    std::vector<EventTimes> reference = events_of(data + 2 + split, size - 2 - split);

    Alignment alignment = align_events(input, reference, unit);
    if (alignment.status != AlignStatus::aligned && !alignment.segments.empty()) std::abort();
    if (alignment.status == AlignStatus::aligned) {
        check_range(alignment, input, reference, unit);
        check_order(alignment, input, unit);
    }

    // Against itself: one segment, no shift, no ratio, or refused (in a crowd of stacked lines
    // chance does as well, and the search need not find the shift it would not trust anyway).
    Alignment itself = align_events(reference, reference, unit);
    if (itself.status == AlignStatus::aligned &&
        (itself.segments.size() != 1 || itself.segments[0].shift != 0 || itself.ratio.numerator != 1 ||
         itself.ratio.denominator != 1)) {
        std::abort();
    }
    return 0;
}
