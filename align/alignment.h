#pragma once
#include <vector>

#include "retime/shift_rule.h"
#include "timecode/time_code.h"

// Automatic alignment: the frame-rate ratio and piecewise-constant shifts that
// line the input's events up with a correctly timed reference (another
// subtitle's lines, or the spans where a film's people speak). Only times are
// compared; text only tells which lines vote (voting_lines.h). The method is
// described in this folder's README.
//
// Applying it: each input time is first scaled by the ratio as -r does
// (scaled_time with the input's unit), then the event moves by the shift of its
// scaled start. The segments read as the points of a hard table (-h): point k is
// (from, from + shift), the closing point (closing, closing + last shift). A
// start s takes segment k's shift when from[k] < s <= from[k + 1] (the first
// segment also holds s == from[0]; the last runs to closing), so where two
// points share a time the earlier segment wins, as in -h. No point is below
// zero on either side. A boundary lies after the last start of one segment and
// before the first start of the next: at the latest whole hundredth before that
// first start that is not before the last start, else a millisecond before the
// first start. Input events with the same start always share a segment, and no
// event starts, after the move, before an event that started before it, but
// for one the mapping would put below zero: it lies before the first point,
// which is never below zero, and stays.

enum class AlignStatus {
    aligned,
    too_few_lines,  // input or reference has fewer than fewest_alignment_lines events that vote
    too_few_close,  // the best mapping lines up fewer than fewest_close_lines
    near_chance,    // the best mapping lines up no more than chance does, by the margin trust.h states
    part_near_chance,  // a third of the input's lines lines up no more than chance does (part_from, part_to)
    too_many_lines,    // input or reference has more than most_alignment_lines events
};

// Fewer events that vote than this, in either list, are refused.
constexpr int fewest_alignment_lines = 10;
// More events than this, in either list, are refused: what the alignment holds grows with them.
constexpr int most_alignment_lines = 200000;
// A line longer than this does not vote: no one speaks one line for so long, and a line
// scores against every reference line it spans.
constexpr TimeValue longest_voting_line = 10 * 60 * 1000;
// A mapping that lines up fewer lines than this is refused, whatever chance does.
constexpr int fewest_close_lines = 10;

// What the reference's events are: another subtitle's lines, or the spans where a film's people speak.
enum class AlignReference { subtitles, speech };

// Which events vote, in the order of the lists; empty: every one with a duration.
struct AlignVotes {
    std::vector<bool> input;
    std::vector<bool> reference;
};

struct AlignSegment {
    TimeValue from;   // in the input's time after the ratio
    TimeValue shift;  // milliseconds, a multiple of the input's unit
};

struct Alignment {
    AlignStatus status = AlignStatus::too_few_lines;
    Fraction ratio = {1, 1};             // applied first: time * numerator / denominator
    bool listed_ratio = true;            // one of alignment_ratios, else fitted to a drift
    std::vector<AlignSegment> segments;  // in order of from; empty unless aligned
    TimeValue closing = 0;               // where the last segment ends
    int lines = 0;         // input lines that vote (once mapped, those within the reference's span)
    int outside = 0;       // voting lines the mapping puts outside the reference's span: moved with their neighbours
    int close = 0;         // of them, lined up with a reference line after the move (against speech: start where it does)
    int chance = 0;        // the most lines the same search lines up against the reference at wrong places
    int least_close = 0;   // what close had to reach to be trusted
    TimeValue part_from = 0;  // part_near_chance: the first and last start of that third, as the input has them
    TimeValue part_to = 0;
};

// The mapping of the input's events (in file order, any order of start) onto the
// reference's. unit is the input's time step (1 ms, or 10 for SSA/ASS): the
// ratio's rounding and the shifts follow it. Pure; no status but aligned carries
// segments. The same input moved by a whole number of units first gives the
// same mapping, moved back.
Alignment align_events(const std::vector<EventTimes>& input, const std::vector<EventTimes>& reference,
                       TimeValue unit, AlignReference kind = AlignReference::subtitles, const AlignVotes& votes = {});

// The ratios tried, 1 first. Every shift found lies between the first start less
// the last scaled input end and the last end less the first scaled input start
// (the reference's lines that vote; what can make any two lines overlap),
// kept within a TimeValue.
constexpr int alignment_ratio_count = 11;
extern const Fraction alignment_ratios[alignment_ratio_count];
// Each ratio as the two frame rates -r would take for it, source then target.
extern const char* const alignment_ratio_rates[alignment_ratio_count][2];
