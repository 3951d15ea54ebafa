#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "bytes/byte_stream.h"
#include "bytes/line_pipe.h"
#include "retime/event_times.h"
#include "retime/pass_helpers.h"
#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// One pass over a subtitle file, shared by every format: the loop over lines,
// the report, and the edit of a line whose times change. Each format gives
// only its own line rules. A pass either rewrites the file, moving its times
// by the rule, or lists its events' times and writes nothing.

// An event as a listing pass finds it, in file order.
struct ListedEvent {
    long line_number;  // of the line that holds its times, from 1
    EventTimes times;
};

struct PassJob {
    ByteReader input;
    ByteWriter output;                             // unused when listing
    ShiftRule rule;                                // when listing, none: nothing moves
    std::vector<ListedEvent>* listing = nullptr;  // set: list the events instead
    int helpers = -1;                              // threads that may take shares of it; -1: as the machine allows
};

struct Pass {
    LinePipe pipe;
    ShiftRule rule;
    PassReport report;
    std::vector<ListedEvent>* listing;
    std::vector<char> scratch;  // a line whose times change length; its room is made once
    PassHelpers helpers;
};

// The pass must stay where it is until close_pass.
void open_pass(Pass& pass, const PassJob& job);
PassReport close_pass(Pass& pass);

// A byte order mark before the first line goes out as it is, and the rules see
// the line without it: the first cue or section is read as any other.
void put_mark_apart(Pass& pass, Line& line);

// What a format's line rules give the pass, each found by the type of its rules
// (a record of the format's own, carried from line to line):
// - handle_line(rules, pass, line): a line that needs a closer look, with its own
//   line end, handed on changed or as it came;
// - put_usual_events(rules, pass): the fast path, most events moved where they
//   stand among the read bytes and handed on with the lines between them as one
//   run; a format without one hands on nothing there;
// - marks_of(rules): for a listing pass, which numbers each event's line, the
//   marks without which a line is handed on unseen, as of now; none: the rules
//   see every line.
// A format that lacks one does not compile.
template <typename Rules, typename = void>
constexpr bool gives_line_rules = false;
template <typename Rules>
constexpr bool gives_line_rules<
    Rules, std::enable_if_t<
               std::is_void_v<decltype(handle_line(std::declval<Rules&>(), std::declval<Pass&>(), std::declval<const Line&>()))> &&
               std::is_void_v<decltype(put_usual_events(std::declval<Rules&>(), std::declval<Pass&>()))> &&
               std::is_same_v<decltype(marks_of(std::declval<Rules&>())), const LineMarks*>>> = true;

// Every format's pass.
template <typename Rules>
PassReport run_pass(const PassJob& job, Rules& rules) {
    static_assert(gives_line_rules<Rules>, "a format's rules give handle_line, put_usual_events and marks_of");
    Pass pass;
    open_pass(pass, job);
    Line line;
    for (;;) {
        if (pass.listing == nullptr) {
            put_usual_events(rules, pass);
        } else {
            const LineMarks* marks = marks_of(rules);
            if (marks != nullptr && next_unmarked_lines(pass.pipe, *marks, line)) put_line(pass.pipe.output, line, LineEnd::none);
        }
        if (!next_line(pass.pipe, line)) break;
        if (pass.pipe.first_line) put_mark_apart(pass, line);
        handle_line(rules, pass, line);
    }
    return close_pass(pass);
}

void list_event(Pass& pass, EventTimes times);

// An event's times as they go out: moved by the rule and kept within the tops,
// what stopped there counted. A listing pass lists them as they are, below zero
// too, and its rule moves nothing: what it writes, which no one reads, is kept
// within the tops as a rewrite's would be.
inline EventTimes move_event(Pass& pass, EventTimes times, EventTimes tops, TimeValue unit) {
    if (pass.listing != nullptr) list_event(pass, times);
    return retime_event(pass.rule, times, tops, unit, pass.report);
}

inline void note_untimed(Pass& pass) {
    note_untimed_line(pass.report, line_number(pass.pipe));
}

// A line as it came in, with the given line end.
inline void put_line(Pass& pass, const Line& line, LineEnd end) {
    put_line(pass.pipe.output, line, end);
}

// A line whose times are replaced left to right: in place while each new time
// is as long as the old one, then in the pass's scratch line. The new times
// are written straight where they go.
struct LineEdit {
    Line line;
    std::vector<char>* scratch;
    std::size_t copied = 0;  // bytes of the line already in scratch
    bool in_scratch = false;
};

LineEdit start_line_edit(Pass& pass, const Line& line);
// Where to write new_length characters that take the place of length bytes at at.
char* room_in_line(LineEdit& edit, std::size_t at, std::size_t length, std::size_t new_length);
// The line as edited, with the given line end.
void put_edited_line(Pass& pass, LineEdit& edit, LineEnd end);
