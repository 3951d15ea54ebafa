#include "bytes/mark_scan.h"

#include "bytes/stop_byte_scan.h"

namespace {

bool is_line_end_byte(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

bool is_mark_end(const char* data, std::size_t at, const LineMarks& marks) {
    char c = data[at];
    if (c == end_of_text) return true;
    if (c == '<') return marks.less_than_digit && data[at + 1] >= '0' && data[at + 1] <= '9';
    if (marks.arrow && c == '>' && data[at - 2] == '-') {
        return data[at - 1] == '-' || (marks.spaced_arrow && data[at - 1] == ' ');
    }
    return marks.empty_line && is_line_end_byte(c) && is_line_end_byte(data[at - 1]) &&
           !(data[at - 1] == '\r' && c == '\n');
}

UnmarkedRun scan_unmarked_bytes(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks,
                                UnmarkedRun run) {
    for (std::size_t at = from; at < limit; ++at) {
        if (is_mark_end(data, at, marks)) return run;
        if (data[at] == '\n' || (data[at] == '\r' && data[at + 1] != '\n')) {
            ++run.lines;
            run.end = at + 1;
        }
    }
    return run;
}
