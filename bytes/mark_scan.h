#pragma once
#include <cstddef>

#include "bytes/stop_byte_scan.h"

// Byte patterns that make a line one to look at. A 0x1A, which ends the input,
// always does.
struct LineMarks {
    bool arrow = false;            // "-->"
    bool spaced_arrow = false;     // "- >", with arrow
    bool less_than_digit = false;  // '<' before a digit
    bool empty_line = false;       // no byte before the line end
};

// Each scan reads data from from - 2 to limit: from >= 2, and data[limit] may be
// read. For the arrow and the empty line, from starts a line and the byte before
// it ends one; a '<' before a digit may be looked for from anywhere in a line.

// Whether the '>' at at ends an arrow.
inline bool ends_arrow(const char* data, std::size_t at, bool spaced_arrow) {
    return data[at - 2] == '-' && (data[at - 1] == '-' || (spaced_arrow && data[at - 1] == ' '));
}

// Whether a mark ends at at: the arrow's '>', the '<', 0x1A, or an empty line's
// own line end. Inline, as each scan asks it of every byte it cannot rule out.
inline bool is_mark_end(const char* data, std::size_t at, const LineMarks& marks) {
    char c = data[at];
    if (c == end_of_text) return true;
    if (c == '<') return marks.less_than_digit && data[at + 1] >= '0' && data[at + 1] <= '9';
    if (marks.arrow && c == '>') return ends_arrow(data, at, marks.spaced_arrow);
    return marks.empty_line && is_line_end_byte(c) && is_line_end_byte(data[at - 1]) &&
           !(data[at - 1] == '\r' && c == '\n');
}

// The first place from from on, below limit, where a mark ends; limit when there is none.
std::size_t find_mark(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks);
// The same byte by byte: the vector forms end with it.
std::size_t find_mark_bytes(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks);

// WebVTT's cue text and what follows it: the first mark of a cue from from on
// (the arrow, a '<' before a digit, the empty line) and, where that is the empty
// line, the first arrow from the next line on, as a cue and the gap before the
// next one are looked through in one go; each limit when there is none.
struct CueTextMarks {
    std::size_t mark;
    std::size_t arrow;  // limit but after an empty line
};
CueTextMarks find_cue_text_marks(const char* data, std::size_t from, std::size_t limit);
CueTextMarks find_cue_text_marks_bytes(const char* data, std::size_t from, std::size_t limit);

// The rest of a timing line from from on and the cue's text after it, in one
// look: the line's end (its LF, CR or 0x1A; limit when there is none) and,
// when it is a line end, the cue's marks from the next line on.
struct TimingLineRest {
    std::size_t end;
    CueTextMarks text;  // each limit but after a line end
};
TimingLineRest find_timing_line_rest(const char* data, std::size_t from, std::size_t limit);
TimingLineRest find_timing_line_rest_bytes(const char* data, std::size_t from, std::size_t limit);

// A line of a WebVTT cue's text from from on, in one look: where it ends (its
// line end, a 0x1A, or limit), whether an arrow's '>' lies in it, and each '<'
// before a digit in it, up to most of them put at places; count goes on past most.
struct CueLineMarks {
    std::size_t end;
    bool arrow;
    int count;
};
CueLineMarks find_cue_line_marks(const char* data, std::size_t from, std::size_t limit, std::size_t* places, int most);
CueLineMarks find_cue_line_marks_bytes(const char* data, std::size_t from, std::size_t limit, std::size_t* places,
                                       int most);

// Where the line that holds at begins: one past the last line end that ends
// before at, or from when none does. A CR at at - 1 before an LF at at ends
// its line past at.
std::size_t line_start_before(const char* data, std::size_t from, std::size_t at);
std::size_t line_start_before_bytes(const char* data, std::size_t from, std::size_t at);

// The line ends (LF, CR LF, a lone CR) in data[from, to), to starting a line;
// no byte from to on is read.
long count_line_ends(const char* data, std::size_t from, std::size_t to);
long count_line_ends_bytes(const char* data, std::size_t from, std::size_t to);
