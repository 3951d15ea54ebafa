#pragma once
#include <vector>

#include "retime/shift_rule.h"
#include "timecode/time_code.h"

// Automatic alignment: the frame-rate ratio and piecewise-constant shifts that
// line the input's events up with a correctly timed reference. Only times are
// compared, never text.
//
// Applying it: each input time is first scaled by the ratio as -r does
// (scaled_time with the input's unit), then the event moves by the shift of its
// scaled start. The segments read as the points of a hard table (-h): point k is
// (from, from + shift), the closing point (closing, closing + last shift). A
// start s takes segment k's shift when from[k] < s <= from[k + 1] (the first
// segment also holds s == from[0]; the last runs to closing), so where two
// points share a time the earlier segment wins, as in -h. Every input event's
// scaled start lies within [from[0], closing]. A boundary lies after the last
// start of one segment and before the first start of the next: at the latest
// whole hundredth before that first start that is not before the last start,
// else a millisecond before the first start. Input events with the same start
// always share a segment.

enum class AlignStatus {
    aligned,
    too_few_lines,  // input or reference has fewer than fewest_alignment_lines events with a duration
    poor_fit,       // the best mapping found fits too little, or no better than chance, to be trusted
};

// Fewer events with a positive duration than this, in either list, are refused.
constexpr int fewest_alignment_lines = 10;
// A mapping is refused unless its fit is at least lowest_trusted_fit and close
// exceeds close_by_chance by least_close_excess; alignment.cpp has the measurements.
constexpr double lowest_trusted_fit = 0.9;
constexpr double least_close_excess = 0.08;
// Against a film's speech, the share of lines that start within 0.2 s of where
// speech starts must beat chance's by least_start_excess, with a fit of at least
// lowest_trusted_speech_fit. Measured on the spoken fixture (30 cues: 0.73 against
// a chance of 0.30) and the benchmark's two-hour spoken film (0.62 against 0.24).
constexpr double lowest_trusted_speech_fit = 0.8;
constexpr double least_start_excess = 0.15;

// What the reference's events are: another subtitle's lines, or the spans where a film's people speak.
enum class AlignReference { subtitles, speech };

struct AlignSegment {
    TimeValue from;   // in the input's time after the ratio
    TimeValue shift;  // milliseconds, a multiple of the input's unit
};

struct Alignment {
    AlignStatus status = AlignStatus::too_few_lines;
    Fraction ratio = {1, 1};            // applied first: time * numerator / denominator
    std::vector<AlignSegment> segments;  // in order of from; empty unless aligned
    TimeValue closing = 0;              // where the last segment ends
    double fit = 0;    // share of the input's lines with a duration that overlap a reference line after the move
    double close = 0;  // share of them that lie close to the reference's after the move (against speech: that start near its start)
    double close_by_chance = 0;  // the same for the best mapping onto the reference backwards in time
};

// The mapping of the input's events (in file order, any order of start) onto the
// reference's. unit is the input's time step (1 ms, or 10 for SSA/ASS): the
// ratio's rounding and the shifts follow it. Pure; no status but aligned carries
// segments.
Alignment align_events(const std::vector<EventTimes>& input, const std::vector<EventTimes>& reference,
                       TimeValue unit, AlignReference kind = AlignReference::subtitles);

// The shift for an event whose start, after the ratio, is scaled_start: as -h
// reads the same points, so 0 outside [from[0], closing] and when not aligned.
TimeValue alignment_shift(const Alignment& alignment, TimeValue scaled_start);

// An input time after the ratio, rounded to the unit as -r does.
TimeValue alignment_scaled(const Alignment& alignment, TimeValue time, TimeValue unit);

// The ratios tried, 1 first. Every shift found lies between the first start less
// the last scaled input end and the last end less the first scaled input start
// (the reference's lines with a duration; what can make any two lines overlap),
// kept within a TimeValue.
constexpr int alignment_ratio_count = 11;
extern const Fraction alignment_ratios[alignment_ratio_count];
// Each ratio as the two frame rates -r would take for it, source then target.
extern const char* const alignment_ratio_rates[alignment_ratio_count][2];
