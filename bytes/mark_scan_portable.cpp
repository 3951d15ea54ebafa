/*
 * Defines the scans under their plain names, such as the find_mark that read_unmarked_lines calls,
 * by passing the arguments unchanged to the byte-by-byte forms, so both give the same results and
 * the rules for from and limit hold for callers here too.
 */
#include "bytes/mark_scan.h"

std::size_t find_mark(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    return find_mark_bytes(data, from, limit, marks);
}

CueTextMarks find_cue_text_marks(const char* data, std::size_t from, std::size_t limit) {
    return find_cue_text_marks_bytes(data, from, limit);
}

TimingLineRest find_timing_line_rest(const char* data, std::size_t from, std::size_t limit) {
    return find_timing_line_rest_bytes(data, from, limit);
}

CueLineMarks find_cue_line_marks(const char* data, std::size_t from, std::size_t limit, std::size_t* places, int most) {
    return find_cue_line_marks_bytes(data, from, limit, places, most);
}

std::size_t line_start_before(const char* data, std::size_t from, std::size_t at) {
    return line_start_before_bytes(data, from, at);
}

long count_line_ends(const char* data, std::size_t from, std::size_t to) {
    return count_line_ends_bytes(data, from, to);
}
