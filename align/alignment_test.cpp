#include "align/alignment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "align/trust.h"
#include "tests/alignment_mapping.h"

namespace {

struct Random {
    std::uint64_t state;
};

int next_between(Random& random, int low, int high) {
    random.state = random.state * 6364136223846793005u + 1442695040888963407u;
    return low + static_cast<int>((random.state >> 33) % static_cast<std::uint64_t>(high - low + 1));
}

// A film's worth of dialogue: 160 lines of 0.8-4.5 s, 0.2-4 s apart, from 5 s on.
std::vector<EventTimes> film(std::uint64_t seed) {
    Random random{seed};
    std::vector<EventTimes> events;
    TimeValue at = 5000;
    for (int i = 0; i < 160; ++i) {
        TimeValue length = next_between(random, 800, 4500);
        events.push_back({at, at + length});
        at += length + next_between(random, 200, 4000);
    }
    return events;
}

// time * num / den in whole milliseconds, halves up, as -r rounds a positive time.
TimeValue scaled_by_hand(TimeValue time, Fraction ratio) {
    return static_cast<TimeValue>((2 * std::int64_t{time} * ratio.numerator + ratio.denominator) /
                                  (2 * ratio.denominator));
}

// The input and, for each of its lines, where it belongs in the reference.
struct Fixture {
    const char* name;
    std::vector<EventTimes> input;
    std::vector<EventTimes> reference;
    std::vector<TimeValue> truth;
    Fraction ratio;
    int segments;
    TimeValue tolerance;  // ms between a mapped start and its truth
};

EventTimes moved(EventTimes event, TimeValue by) {
    return {event.start + by, event.end + by};
}

// The input is the reference moved back by each line's shift: shift[i] takes
// input line i to reference line i; lines with no shift are cut from the input.
Fixture moved_input(const char* name, const std::vector<EventTimes>& reference, const std::vector<TimeValue>& shifts,
                    const std::vector<bool>& cut, int segments) {
    Fixture fixture{name, {}, reference, {}, {1, 1}, segments, 0};
    for (std::size_t i = 0; i < reference.size(); ++i) {
        if (cut[i]) continue;
        fixture.input.push_back(moved(reference[i], -shifts[i]));
        fixture.truth.push_back(reference[i].start);
    }
    return fixture;
}

// The reference is the input scaled by the ratio and moved by each line's shift.
Fixture scaled_reference(const char* name, const std::vector<EventTimes>& input, Fraction ratio,
                         const std::vector<TimeValue>& shifts, int segments) {
    Fixture fixture{name, input, {}, {}, ratio, segments, 0};
    for (std::size_t i = 0; i < input.size(); ++i) {
        EventTimes target{scaled_by_hand(input[i].start, ratio) + shifts[i], scaled_by_hand(input[i].end, ratio) + shifts[i]};
        fixture.reference.push_back(target);
        fixture.truth.push_back(target.start);
    }
    return fixture;
}

// Shift a before line `at`, b from it on.
std::vector<TimeValue> two_shifts(std::size_t count, std::size_t at, TimeValue a, TimeValue b) {
    std::vector<TimeValue> shifts(count, a);
    for (std::size_t i = at; i < count; ++i) shifts[i] = b;
    return shifts;
}

// Every 7th line split in two halves, every 11th merged with the next, every 13th gone.
std::vector<EventTimes> reworked(const std::vector<EventTimes>& lines) {
    std::vector<EventTimes> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EventTimes line = lines[i];
        if (i % 13 == 5) continue;
        if (i % 11 == 3 && i + 1 < lines.size()) {
            out.push_back({line.start, lines[++i].end});
        } else if (i % 7 == 2) {
            TimeValue middle = line.start + (line.end - line.start) / 2;
            out.push_back({line.start, middle});
            out.push_back({middle, line.end});
        } else {
            out.push_back(line);
        }
    }
    return out;
}

std::vector<EventTimes> jittered(const std::vector<EventTimes>& lines, std::uint64_t seed) {
    Random random{seed};
    std::vector<EventTimes> out;
    for (EventTimes line : lines) {
        TimeValue start = line.start + next_between(random, -200, 200);
        out.push_back({start, std::max(start + 100, line.end + next_between(random, -200, 200))});
    }
    return out;
}

std::vector<Fixture> fixtures() {
    const std::vector<EventTimes> base = film(11);
    const std::size_t n = base.size();
    std::vector<Fixture> all;
    std::vector<bool> none(n, false);
    all.push_back(moved_input("offset +2.5 s", base, std::vector<TimeValue>(n, 2500), none, 1));
    all.push_back(moved_input("offset -7.3 s", base, std::vector<TimeValue>(n, -7300), none, 1));
    // 45 s of advertising put into the input after its 70th line.
    all.push_back(moved_input("one break", base, two_shifts(n, 70, -1000, -46000), none, 2));
    // A minute put in after line 50; lines 100-119 cut out and the gap closed,
    // so from line 120 on the shift grows by what lay between lines 100 and 120.
    std::vector<TimeValue> shifts = two_shifts(n, 50, 4000, -56000);
    std::vector<bool> cut(n, false);
    for (std::size_t i = 100; i < n; ++i) shifts[i] = -56000 + (base[120].start - base[100].start);
    for (std::size_t i = 100; i < 120; ++i) cut[i] = true;
    all.push_back(moved_input("two breaks", base, shifts, cut, 3));
    all.push_back(scaled_reference("ratio 25/23.976", base, {3125, 2997}, std::vector<TimeValue>(n, 0), 1));
    all.push_back(scaled_reference("ratio 23.976/25 and a break", base, {2997, 3125}, two_shifts(n, 80, -2000, 38000), 2));
    Fixture reworked_reference = moved_input("split, merged, missing", base, std::vector<TimeValue>(n, 1500), none, 1);
    reworked_reference.reference = reworked(base);
    all.push_back(reworked_reference);
    // Uniform jitter of 0.2 s, independent per line: the best constant averages
    // it over 160 lines, so it lands far closer than one line's jitter.
    Fixture jitter = moved_input("jittered by 0.2 s", base, std::vector<TimeValue>(n, -3000), none, 1);
    jitter.reference = jittered(reworked(base), 5);
    jitter.tolerance = 60;
    all.push_back(jitter);
    all.push_back(moved_input("in sync", base, std::vector<TimeValue>(n, 0), none, 1));
    return all;
}

}  // namespace

TEST(Alignment, FindsHowEachFixtureWasMade) {
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        Alignment alignment = align_events(fixture.input, fixture.reference, 1);
        ASSERT_EQ(alignment.status, AlignStatus::aligned);
        EXPECT_EQ(alignment.ratio.numerator, fixture.ratio.numerator);
        EXPECT_EQ(alignment.ratio.denominator, fixture.ratio.denominator);
        EXPECT_EQ(static_cast<int>(alignment.segments.size()), fixture.segments);
        for (std::size_t i = 0; i < fixture.input.size(); ++i) {
            TimeValue scaled = alignment_scaled(alignment, fixture.input[i].start, 1);
            TimeValue mapped = scaled + alignment_shift(alignment, scaled);
            ASSERT_LE(std::abs(mapped - fixture.truth[i]), fixture.tolerance) << "line " << i;
        }
    }
}

// Whatever the input's offset, each line lands in the same place: nothing is preferred for
// being where it already was, so an input in step stays so only as far as the reference says.
TEST(Alignment, AnInputMovedFirstLandsTheSame) {
    const std::vector<EventTimes> base = film(11);
    for (const std::vector<EventTimes>& reference : {base, jittered(base, 9), jittered(reworked(base), 3)}) {
        std::vector<TimeValue> landed;
        for (TimeValue offset : {0, 11300, -4700, 180000, 1}) {
            std::vector<EventTimes> input;
            for (const EventTimes& event : base) input.push_back(moved(event, offset + 5000));
            Alignment alignment = align_events(input, reference, 1);
            ASSERT_EQ(alignment.status, AlignStatus::aligned) << offset;
            ASSERT_EQ(alignment.ratio.numerator, 1);
            ASSERT_EQ(alignment.ratio.denominator, 1);
            for (std::size_t i = 0; i < input.size(); ++i) {
                TimeValue mapped = input[i].start + alignment_shift(alignment, input[i].start);
                if (offset == 0) landed.push_back(mapped);
                else ASSERT_EQ(mapped, landed[i]) << "offset " << offset << ", line " << i;
            }
        }
        // the reference's own jitter of up to 0.2 s mostly averages out
        for (std::size_t i = 0; i < base.size(); ++i) EXPECT_LE(std::abs(landed[i] - base[i].start), 60) << i;
    }
}

TEST(Alignment, RefusesWhatItCannotTrust) {
    const std::vector<EventTimes> base = film(11);
    const std::vector<EventTimes> few(base.begin(), base.begin() + fewest_alignment_lines - 1);
    std::vector<EventTimes> no_durations = base;
    for (EventTimes& event : no_durations) event.end = event.start;
    struct Case {
        const char* name;
        std::vector<EventTimes> input;
        std::vector<EventTimes> reference;
        AlignStatus status;
    };
    const Case cases[] = {
        {"another film", base, film(12), AlignStatus::near_chance},
        {"another film, the other way", film(13), base, AlignStatus::near_chance},
        {"no input", {}, base, AlignStatus::too_few_lines},
        {"no reference", base, {}, AlignStatus::too_few_lines},
        {"a handful of reference lines", base, few, AlignStatus::too_few_lines},
        {"a handful of input lines", few, base, AlignStatus::too_few_lines},
        {"reference lines without durations", base, no_durations, AlignStatus::too_few_lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Alignment alignment = align_events(c.input, c.reference, 1);
        EXPECT_EQ(alignment.status, c.status);
        EXPECT_TRUE(alignment.segments.empty());
        EXPECT_EQ(alignment_shift(alignment, 60000), 0);
    }
}

TEST(Alignment, BoundaryLiesBetweenTheSegmentsAndReadsAsAHardTable) {
    const std::vector<EventTimes> base = film(11);
    const std::size_t n = base.size();
    std::vector<TimeValue> shifts = two_shifts(n, 70, -1000, -46000);
    Fixture fixture = moved_input("one break", base, shifts, std::vector<bool>(n, false), 2);
    Alignment alignment = align_events(fixture.input, fixture.reference, 1);
    ASSERT_EQ(alignment.segments.size(), 2u);
    // Line 69 starts at base[69] + 1 s, line 70 at base[70] + 46 s.
    EXPECT_GE(alignment.segments[1].from, base[69].start + 1000);
    EXPECT_LT(alignment.segments[1].from, base[70].start + 46000);
    EXPECT_EQ(alignment.segments[1].from % 10, 0);
    EXPECT_LE(alignment.segments[0].from, fixture.input.front().start);
    EXPECT_GE(alignment.closing, fixture.input.back().start);
    // At a point shared by two segments the earlier wins; nothing moves outside.
    EXPECT_EQ(alignment_shift(alignment, alignment.segments[1].from), -1000);
    EXPECT_EQ(alignment_shift(alignment, alignment.segments[1].from + 1), -46000);
    EXPECT_EQ(alignment_shift(alignment, alignment.closing), -46000);
    EXPECT_EQ(alignment_shift(alignment, alignment.closing + 1), 0);
    EXPECT_EQ(alignment_shift(alignment, alignment.segments[0].from - 1), 0);
}

TEST(Alignment, KeepsShiftsInTheInputsUnit) {
    // Hundredths, as a script holds them: the reference 1237 ms later, or 1234.
    std::vector<EventTimes> input = film(11);
    for (EventTimes& event : input) event = {event.start / 10 * 10, event.end / 10 * 10};
    for (TimeValue later : {1237, 1234, -1237}) {
        std::vector<EventTimes> reference;
        for (EventTimes event : input) reference.push_back(moved(event, later));
        Alignment alignment = align_events(input, reference, 10);
        ASSERT_EQ(alignment.status, AlignStatus::aligned);
        ASSERT_EQ(alignment.segments.size(), 1u);
        EXPECT_EQ(alignment.segments[0].shift, later == 1234 ? 1230 : later == 1237 ? 1240 : -1240) << later;
    }
}

namespace {

// Speech as a detector hears the film: lines less than 0.6 s apart run into one span,
// which starts with its first line and runs 0.3 s past its last.
std::vector<EventTimes> speech_of(const std::vector<EventTimes>& lines) {
    std::vector<EventTimes> spans;
    for (const EventTimes& line : lines) {
        if (!spans.empty() && line.start - spans.back().end < 600) spans.back().end = line.end + 300;
        else spans.push_back({line.start, line.end + 300});
    }
    return spans;
}

}  // namespace

TEST(Alignment, AgainstSpeechItsStartsPlaceTheLines) {
    const std::vector<EventTimes> base = film(11);
    struct Case {
        const char* name;
        TimeValue offset;        // of the input behind the film
        std::size_t break_at;    // the first line after an ad break in the film, or none
        TimeValue break_length;
    };
    const Case cases[] = {
        {"an offset", -2500, 0, 0},
        {"an offset and an ad break", 1800, 90, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // where each line is said in the film, and the input that lags it
        std::vector<EventTimes> truth, input;
        for (std::size_t i = 0; i < base.size(); ++i) {
            truth.push_back(moved(base[i], c.break_at > 0 && i >= c.break_at ? c.break_length : 0));
            input.push_back(moved(base[i], -c.offset));
        }
        const std::vector<EventTimes> speech = speech_of(truth);
        ASSERT_LT(speech.size(), truth.size());  // some spans hold several lines
        Alignment alignment = align_events(input, speech, 1, AlignReference::speech);
        ASSERT_EQ(alignment.status, AlignStatus::aligned);
        for (std::size_t i = 0; i < input.size(); ++i) {
            TimeValue mapped = input[i].start + alignment_shift(alignment, input[i].start);
            ASSERT_EQ(mapped, truth[i].start) << "line " << i;
        }
    }
    // another film's speech is no film's
    Alignment other = align_events(base, speech_of(film(12)), 1, AlignReference::speech);
    EXPECT_EQ(other.status, AlignStatus::near_chance);
}

namespace {

// The mapped start of each input line.
std::vector<TimeValue> mapped_starts(const Alignment& alignment, const std::vector<EventTimes>& input, TimeValue unit) {
    std::vector<TimeValue> starts;
    for (const EventTimes& event : input) {
        TimeValue scaled = alignment_scaled(alignment, event.start, unit);
        starts.push_back(scaled + alignment_shift(alignment, scaled));
    }
    return starts;
}

std::vector<EventTimes> first_lines(const std::vector<EventTimes>& lines, std::size_t count) {
    return std::vector<EventTimes>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

TEST(Alignment, EveryListedRatioIsFoundOnTenMinutes) {
    std::vector<EventTimes> input;
    for (const EventTimes& event : film(11)) {
        if (event.end < 600000) input.push_back(event);
    }
    for (int r = 1; r < alignment_ratio_count; ++r) {
        Fraction ratio = alignment_ratios[r];
        SCOPED_TRACE(alignment_ratio_rates[r][0] + std::string(" to ") + alignment_ratio_rates[r][1]);
        std::vector<EventTimes> reference;
        for (const EventTimes& event : input) {
            reference.push_back({scaled_by_hand(event.start, ratio) + 2000, scaled_by_hand(event.end, ratio) + 2000});
        }
        Alignment alignment = align_events(input, reference, 1);
        ASSERT_EQ(alignment.status, AlignStatus::aligned);
        EXPECT_EQ(alignment.ratio.numerator, ratio.numerator);
        EXPECT_EQ(alignment.ratio.denominator, ratio.denominator);
        std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
        for (std::size_t i = 0; i < input.size(); ++i) ASSERT_LE(std::abs(starts[i] - reference[i].start), 1) << i;
    }
}

TEST(Alignment, AnInputInRateGetsNoRatio) {
    for (std::uint64_t seed = 100; seed < 160; ++seed) {
        std::vector<EventTimes> base = film(seed);
        Alignment alignment = align_events(base, jittered(reworked(base), seed), 1);
        ASSERT_EQ(alignment.status, AlignStatus::aligned) << seed;
        EXPECT_EQ(alignment.ratio.numerator, 1) << seed;
        EXPECT_EQ(alignment.ratio.denominator, 1) << seed;
    }
}

// Ads of 30 s after every 40 lines of the input, each gap after two stacked lines: every line
// lands on its own, and none before one that started before it.
TEST(Alignment, EachSideOfABreakKeepsItsLines) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> input, reference;
    for (std::size_t i = 0; i < base.size(); ++i) {
        TimeValue ads = static_cast<TimeValue>(30000 * (i / 40));
        for (int copy = 0; copy < (i % 40 == 39 ? 2 : 1); ++copy) {
            input.push_back(moved(base[i], ads));
            reference.push_back(moved(base[i], 60000));
        }
    }
    Alignment alignment = align_events(input, reference, 1);
    ASSERT_EQ(alignment.status, AlignStatus::aligned);
    EXPECT_EQ(alignment.segments.size(), (base.size() + 39) / 40);
    std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
    for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(starts[i], reference[i].start) << "line " << i;
}

TEST(Alignment, NoPointOfTheTableIsBelowZero) {
    // The input from 0 on, the reference 40 ms earlier: its first line would start at -0.04.
    std::vector<EventTimes> input = film(11);
    TimeValue first = input.front().start;
    for (EventTimes& event : input) event = moved(event, -first);
    std::vector<EventTimes> reference;
    for (const EventTimes& event : input) reference.push_back(moved(event, -40));
    Alignment alignment = align_events(input, reference, 10);
    ASSERT_EQ(alignment.status, AlignStatus::aligned);
    for (const AlignSegment& segment : alignment.segments) {
        EXPECT_GE(segment.from, 0);
        EXPECT_GE(segment.from + segment.shift, 0);
    }
    EXPECT_GE(alignment.closing + alignment.segments.back().shift, 0);
    EXPECT_EQ(alignment_shift(alignment, input[5].start), -40);
}

// Few lines give chance many ways to fit: a short file is lined up right or refused.
TEST(Alignment, AShortFileIsRightOrRefused) {
    const std::vector<EventTimes> base = film(11);
    for (std::size_t count : {10, 12, 20, 40}) {
        for (TimeValue offset : {3000, -1500, 45000}) {
            std::vector<EventTimes> input;
            for (const EventTimes& event : first_lines(base, count)) input.push_back(moved(event, offset));
            for (const std::vector<EventTimes>& reference : {base, first_lines(base, count), jittered(base, count)}) {
                Alignment alignment = align_events(input, reference, 1);
                EXPECT_NE(alignment.status, AlignStatus::too_few_lines) << count;
                if (alignment.status != AlignStatus::aligned) continue;
                std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
                for (std::size_t i = 0; i < count; ++i) {
                    EXPECT_LE(std::abs(starts[i] - base[i].start), 200) << count << " lines, " << offset << ", line " << i;
                }
            }
        }
    }
}

// Every shift of a whole number of spacings fits an evenly spaced reference alike.
TEST(Alignment, AnEvenlySpacedReferenceIsRefused) {
    std::vector<EventTimes> even;
    for (int i = 0; i < 300; ++i) even.push_back({5000 + 4000 * i, 5000 + 4000 * i + 2500});
    std::vector<EventTimes> input;
    for (const EventTimes& event : even) input.push_back(moved(event, 1300));
    EXPECT_EQ(align_events(input, even, 1).status, AlignStatus::near_chance);
}

// The last third of the reference is another film's: two thirds that line up do not carry it.
TEST(Alignment, EveryThirdMustBeatChanceOnItsOwn) {
    const std::vector<EventTimes> base = film(11), other = film(12);
    std::vector<EventTimes> input, reference(base.begin(), base.begin() + 107);
    for (const EventTimes& event : base) input.push_back(moved(event, 2000));
    TimeValue from = base[107].start - other[107].start;
    for (std::size_t i = 107; i < other.size(); ++i) reference.push_back(moved(other[i], from));
    Alignment alignment = align_events(input, reference, 1);
    EXPECT_EQ(alignment.status, AlignStatus::part_near_chance);
    EXPECT_TRUE(alignment.segments.empty());
    // the input's own starts of the last third, which holds the other film's part (the lines the
    // mapping puts past the reference's end are counted in no third)
    EXPECT_LE(alignment.part_from, input[107].start);
    EXPECT_GE(alignment.part_from, input[90].start);
    EXPECT_GE(alignment.part_to, input[130].start);
}

TEST(Alignment, AFilmFallsIntoThirdsOfItsVotingLines) {
    std::vector<TimedLine> lines;
    for (int i = 0; i < 90; ++i) lines.push_back({{1000 * i, 1000 * i + 500}, i % 3 != 0});  // 60 vote
    std::vector<Part> parts = film_thirds(lines);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].first, 0u);
    EXPECT_EQ(parts[1].first, 31u);  // the 21st voting line
    EXPECT_EQ(parts[2].first, 61u);  // the 41st
    EXPECT_EQ(parts[0].last + 1, parts[1].first);
    EXPECT_EQ(parts[2].last, 89u);
    lines.resize(88);  // 58 voting lines: too few to tell a third from chance
    EXPECT_TRUE(film_thirds(lines).empty());
}

// Times below zero, as a listing may give them: mapped as any others.
TEST(Alignment, StartsBelowZeroAreMappedAsAnyOthers) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> input;
    for (const EventTimes& event : base) input.push_back(moved(event, -30000));  // the first lines below zero
    for (TimeValue unit : {1, 10}) {
        Alignment alignment = align_events(input, base, unit);
        ASSERT_EQ(alignment.status, AlignStatus::aligned) << unit;
        ASSERT_EQ(alignment.segments.size(), 1u);
        EXPECT_EQ(alignment.segments[0].shift, 30000);
        std::vector<TimeValue> starts = mapped_starts(alignment, input, unit);
        for (std::size_t i = 0; i < input.size(); ++i) {
            // a point of the table is never below zero: what starts before the first stays
            if (alignment_scaled(alignment, input[i].start, unit) < alignment.segments[0].from) continue;
            EXPECT_LE(std::abs(starts[i] - base[i].start), unit / 2) << unit << ", line " << i;
        }
    }
}

// A reference that holds only the film's first part: the rest has nothing to line up with, and
// goes with its neighbours, as the summary says.
TEST(Alignment, LinesPastTheReferenceMoveWithTheirNeighbours) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> input, reference(base.begin(), base.begin() + 40);
    for (const EventTimes& event : base) input.push_back(moved(event, 4200));
    Alignment alignment = align_events(input, reference, 1);
    ASSERT_EQ(alignment.status, AlignStatus::aligned);
    EXPECT_EQ(alignment.outside + alignment.lines, 160);
    EXPECT_GE(alignment.outside, 115);  // all but the 40 and a few within the 2 s margin
    std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
    for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(starts[i], base[i].start) << i;
}

// The line just before an ad break fits, 30 s back, a line of the reference the input lacks:
// it stays on its own side, or it would land before the line before it.
TEST(Alignment, ALineBeforeABreakStaysOnItsSide) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> input, reference;
    for (std::size_t i = 0; i < base.size(); ++i) input.push_back(moved(base[i], i >= 70 ? 30000 : 0));
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (i != 69) reference.push_back(base[i]);
    }
    reference.push_back(moved(base[69], -30000));
    Alignment alignment = align_events(input, reference, 1);
    ASSERT_EQ(alignment.status, AlignStatus::aligned);
    std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
    for (std::size_t i = 1; i < input.size(); ++i) EXPECT_GE(starts[i], starts[i - 1]) << "line " << i;
    EXPECT_EQ(starts[69], base[69].start);
    EXPECT_EQ(starts[70], base[70].start);
}

// Sound notes and signs are moved with their neighbours and counted nowhere.
TEST(Alignment, LinesThatDoNotVoteAreMovedButNotCounted) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> input, reference;
    AlignVotes votes;
    for (std::size_t i = 0; i < base.size(); ++i) {
        input.push_back(moved(base[i], -3000));
        votes.input.push_back(i % 8 != 3);  // 20 of 160 do not vote
        reference.push_back(base[i]);
        votes.reference.push_back(i % 10 != 5);  // nor do 16 of the reference's
    }
    Alignment alignment = align_events(input, reference, 1, AlignReference::subtitles, votes);
    ASSERT_EQ(alignment.status, AlignStatus::aligned);
    EXPECT_EQ(alignment.lines + alignment.outside, 140);
    std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
    for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(starts[i], base[i].start) << i;
}

// A slow drift of no frame rate is fitted, not called a perfect fit at none.
TEST(Alignment, ADriftOfNoFrameRateIsFitted) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> reference;
    for (const EventTimes& event : base) {
        reference.push_back({scaled_by_hand(event.start, {10005, 10000}), scaled_by_hand(event.end, {10005, 10000})});
    }
    Alignment alignment = align_events(base, reference, 1);
    ASSERT_EQ(alignment.status, AlignStatus::aligned);
    EXPECT_FALSE(alignment.listed_ratio);
    EXPECT_NEAR(static_cast<double>(alignment.ratio.numerator) / alignment.ratio.denominator, 1.0005, 2e-5);
    std::vector<TimeValue> starts = mapped_starts(alignment, base, 1);
    for (std::size_t i = 0; i < base.size(); ++i) EXPECT_LE(std::abs(starts[i] - reference[i].start), 20) << i;
}

namespace {

// Dialogue for hours: count lines of 0.8-4.5 s, 0.2-4 s apart.
std::vector<EventTimes> long_film(int count, std::uint64_t seed) {
    Random random{seed};
    std::vector<EventTimes> events;
    TimeValue at = 5000;
    for (int i = 0; i < count; ++i) {
        TimeValue length = next_between(random, 800, 4500);
        events.push_back({at, at + length});
        at += length + next_between(random, 200, 4000);
    }
    return events;
}

}  // namespace

// A reference too long for every block to vote with every start: each votes with those within
// reach of the film's shift, and still finds a break the sampled blocks never saw, in any offset.
TEST(Alignment, ALongFilmIsLinedUpAsAShortOne) {
    const std::vector<EventTimes> film = long_film(6000, 5);
    std::vector<EventTimes> reference;
    // from line 4321 on, 47 s later: an ad break the reference has and the input lacks
    for (std::size_t i = 0; i < film.size(); ++i) reference.push_back(moved(film[i], 3600000 + (i >= 4321 ? 47000 : 0)));
    for (TimeValue offset : {60000, 71300, 18000000}) {
        std::vector<EventTimes> input;
        for (const EventTimes& event : film) input.push_back(moved(event, offset));
        Alignment alignment = align_events(input, reference, 1);
        ASSERT_EQ(alignment.status, AlignStatus::aligned) << offset;
        EXPECT_EQ(alignment.segments.size(), 2u) << offset;
        std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
        for (std::size_t i = 0; i < input.size(); ++i) ASSERT_EQ(starts[i], reference[i].start) << offset << ", line " << i;
    }
}

TEST(Alignment, RefusesMoreLinesThanItHolds) {
    const std::vector<EventTimes> few = film(11);
    std::vector<EventTimes> many(static_cast<std::size_t>(most_alignment_lines) + 1, EventTimes{1000, 2000});
    EXPECT_EQ(align_events(many, few, 1).status, AlignStatus::too_many_lines);
    EXPECT_EQ(align_events(few, many, 1).status, AlignStatus::too_many_lines);
    many.pop_back();
    EXPECT_NE(align_events(many, few, 1).status, AlignStatus::too_many_lines);
}

// A line of hours is no spoken line: it neither votes nor costs the time of every line it spans.
TEST(Alignment, ALineLongerThanAnyoneSpeaksDoesNotVote) {
    const std::vector<EventTimes> base = film(11);
    std::vector<EventTimes> input;
    for (const EventTimes& event : base) input.push_back(moved(event, -2500));
    for (TimeValue length : {longest_voting_line + 1, TimeValue{596} * 3600 * 1000}) {
        std::vector<EventTimes> with_long = input;
        for (int i = 0; i < 40; ++i) with_long.push_back({0, length});
        Alignment alignment = align_events(with_long, base, 1);
        ASSERT_EQ(alignment.status, AlignStatus::aligned) << length;
        EXPECT_EQ(alignment.lines + alignment.outside, 160) << length;
        std::vector<TimeValue> starts = mapped_starts(alignment, input, 1);
        for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(starts[i], base[i].start) << length << ", line " << i;
    }
    // one just as long as the longest still votes
    std::vector<EventTimes> with_longest = input;
    with_longest.push_back({2000, 2000 + longest_voting_line});
    Alignment longest = align_events(with_longest, base, 1);
    EXPECT_EQ(longest.lines + longest.outside, 161);
}
