#pragma once
#include <vector>

#include "align/lines.h"

// Whether a mapping can be trusted, judged for this very pair against chance.
//
// Every segment must earn its shift: its close lines (scores.h) must beat, by
// least_segment_excess, the most close lines its own lines reach at any other
// shift within segment_chance_reach. A segment that does not is given to its
// neighbours (mapping.h's split_between), the weakest first.
//
// The whole mapping must beat chance: the same search is run against wrong
// references made from the reference itself (backwards in time, and with its
// lines and gaps shuffled: its rhythm, none of its timing), and the mapping's
// close lines must exceed the most either of them reaches by the most of:
// least_excess_lines; least_excess_share of the lines that vote; and
// chance_spreads times the square root of chance's count, as a count of lines
// that fall close by chance spreads so (a short film's chance is the less sure).

constexpr double least_excess_share = 0.1;
constexpr int least_excess_lines = 8;
constexpr double chance_spreads = 3;

// Segments that have not earned their shift given to their neighbours.
void keep_earned_segments(const std::vector<TimedLine>& lines, const Reference& reference, Mapping& mapping);

// A line the mapping puts before the reference's first line or after its last,
// by more than outside_margin, has nothing to line up with: it is moved with
// its neighbours, and the mapping's own counts leave it out. Chance's counts
// keep every line: a mapping that put most lines outside would otherwise be
// judged on the few it kept. The lines with those no longer voting.
constexpr Time outside_margin = 2000;
std::vector<TimedLine> lines_within_reference(const std::vector<TimedLine>& lines, const Reference& reference,
                                              const Mapping& mapping);

// The film's voting lines fall into thirds, and each third must beat chance
// as well: chance's own lines in it by least_part_excess_lines, or twice the
// square root of their count, whichever is more. A mapping that half the film
// earns does not carry the other half. A film of fewer than three times
// least_part_lines voting lines has no parts.
constexpr int film_parts = 3;
constexpr std::size_t least_part_lines = 20;
constexpr int least_part_excess_lines = 4;
constexpr double part_chance_spreads = 2;

// Lines that vote, and of them how many lie close after the move: in the whole
// film and in each part, [first, last] the lines in order of start.
struct Part {
    std::size_t first = 0;
    std::size_t last = 0;
};
struct CloseCount {
    int lines = 0;
    int close = 0;
    int part_close[film_parts] = {};
};
std::vector<Part> film_thirds(const std::vector<TimedLine>& lines);
CloseCount count_close(const std::vector<TimedLine>& lines, const Reference& reference, const Mapping& mapping,
                       const std::vector<Part>& parts = {});

// The most close lines the search reaches against the wrong references, at the
// mapping's ratio, in the whole film and in each part (each the most of either).
CloseCount chance_close(const std::vector<TimedLine>& unscaled, const std::vector<EventTimes>& reference_events,
                        const std::vector<bool>& reference_votes, bool speech, Fraction ratio, TimeValue unit,
                        const std::vector<Part>& parts);

// The least number of close lines a mapping of these lines needs against that chance.
int least_trusted_close(int lines, int chance);
// The same for a part.
int least_trusted_part_close(int chance);
