#pragma once
#include <cstddef>

// Byte patterns that make a line one to look at. A 0x1A, which ends the input,
// always does.
struct LineMarks {
    bool arrow = false;            // "-->"
    bool spaced_arrow = false;     // "- >", with arrow
    bool less_than_digit = false;  // '<' before a digit
    bool empty_line = false;       // no byte before the line end
};

// The whole lines from from on that hold no mark, up to the first that does or
// that does not end before limit. from starts a line, the byte before it ends
// one, from >= 2, and data[limit] may be read: it tells a CR LF from a lone CR.
struct UnmarkedRun {
    std::size_t end;  // one past the run's last line end; from when it is empty
    long lines;       // its line ends: LF, CR LF or a lone CR each
};

// Whether a mark ends at at: the arrow's '>', the '<', 0x1A, or an empty line's own line end.
bool is_mark_end(const char* data, std::size_t at, const LineMarks& marks);

UnmarkedRun scan_unmarked_lines(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks);
// The same byte by byte, going on from a run found so far: the vector forms end with it.
UnmarkedRun scan_unmarked_bytes(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks,
                                UnmarkedRun run);
