#pragma once
#include <cstddef>

#include "retime/pass.h"
#include "timecode/cue_time.h"

// What SubRip and WebVTT share: the timing line "start --> end rest" of a cue,
// and moving most cues where they stand in the read bytes, in shares.

// Where the parts of a timing line lie. Each format reads the times itself.
struct TimingLine {
    std::size_t start_at;
    std::size_t start_length;
    std::size_t end_at;
    std::size_t end_length;
};

// The usual timing line, "hh:mm:ss,mmm --> hh:mm:ss,mmm": where its parts lie.
constexpr std::size_t usual_time_length = 12;
constexpr std::size_t usual_end_at = 17;
constexpr std::size_t usual_arrow_end = 15;  // the arrow's '>', what the mark scans find
constexpr std::size_t usual_timing_length = 29;
constexpr TimingLine usual_timing_split{0, usual_time_length, usual_end_at, usual_time_length};

inline bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// "-->" at a place, or with broken_arrow also "- >", as some players take.
inline bool is_arrow_at(const char* text, std::size_t length, std::size_t at, bool broken_arrow) {
    return length - at >= 3 && text[at] == '-' && (text[at + 1] == '-' || (broken_arrow && text[at + 1] == ' ')) &&
           text[at + 2] == '>';
}

// The same anywhere in the text.
bool holds_arrow(const char* text, std::size_t length, bool broken_arrow);

// The timing line with both times moved by the shift of the start, each
// written back in the form it was read; every other byte stays.
void put_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end);

// The two times of the usual timing line "hh:mm:ss,mmm --> hh:mm:ss,mmm" at
// text moved by the rule: true, and written where they stand; false, with
// nothing written or counted, when one would grow wider: the line rules then
// rebuild the line. Inline, as nearly every cue's line is one.
inline bool move_usual_timing_line(ShiftRule& rule, PassReport& report, char* text, TimeValue start, TimeValue end) {
    long clamped = report.clamped_events, emptied = report.emptied_events;
    EventTimes moved = retime_event(rule, EventTimes{start, end}, largest_cue_time, millisecond_unit, report);
    if (moved.start >= usual_cue_time_top || moved.end >= usual_cue_time_top) {
        report.clamped_events = clamped;
        report.emptied_events = emptied;
        return false;
    }
    rewrite_usual_cue_time(text, moved.start);
    rewrite_usual_cue_time(text + usual_end_at, moved.end);
    return true;
}

// Where the usual timing line whose arrow's '>' is at mark would begin, when it
// begins a line and all of it lies from at on and before limit; 0 when it cannot.
inline std::size_t usual_timing_start(const char* data, std::size_t at, std::size_t mark, std::size_t limit) {
    if (mark < at + usual_arrow_end || mark - usual_arrow_end + usual_timing_length >= limit) return 0;
    std::size_t start = mark - usual_arrow_end;
    return is_line_end_byte(data[start - 1]) ? start : 0;
}

// What a cue format's rules carry from line to line.
struct CueState {
    bool in_cue = false;      // WebVTT: the lines after a timing line that was read, up to a blank line
    TimeValue cue_start = 0;  // as read: the timestamps in the cue's text take the shift of this start
};

// Each format's own: the usual cues of data[from, limit) moved in place, from
// the state at from on, up to the first line that needs the line rules or is
// not read whole; where that line starts. from and limit are as the mark scans
// take them; the pass never writes a byte that holds no time, nor reads one
// before from - 2 or past limit.
using MoveUsualCues = std::size_t (*)(CueState& state, ShiftRule& rule, PassReport& report, char* data,
                                      std::size_t from, std::size_t limit);

// A share of the read bytes, moved on a helper and waiting to go out.
struct CueShare {
    std::size_t from;
    std::size_t done;  // what was moved, up to the start of the line it stopped at
    std::size_t to;    // the next share's start, or the end of what is read
    long lines;        // the line ends from from to done
    CueState state;    // at done
    ShiftRule rule;
    PassReport report;  // what it counted, taken into the pass's as it goes out
};

struct CueShares {
    CueShare shares[most_pass_helpers + 1];
    int count = 0;
    int next = 0;  // the first share not yet gone out
    // No share can begin from no_start_from on in the bytes read up to
    // no_start_limit: a search that found none is not made again.
    const char* searched = nullptr;
    std::size_t no_start_from = 0;
    std::size_t no_start_limit = 0;
};

// Most of a file: the usual cues moved where they stand and handed on with
// the lines between them as one run, up to the first line that needs the line
// rules, or the last one read whole. Large reads are cut into shares, each
// beginning at an empty line, which ends any cue, that the helpers move at
// once; a share that stops at a line for the line rules is finished in turn
// up to the next one's start.
void put_usual_cues(CueShares& shares, CueState& state, Pass& pass, MoveUsualCues move);
