/*
 * Looks through text byte by byte for marks, line starts and line ends, with no state kept between
 * calls. The scans build on each other: the one for a timing line passes what follows its line end
 * to the cue scan, which runs the mark scan once for the cue and, after an empty line, again for
 * the next arrow. In the forward searches, limit as a place means nothing was found.
 */
#include "bytes/mark_scan.h"

#include "bytes/stop_byte_scan.h"

std::size_t find_mark_bytes(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    for (std::size_t at = from; at < limit; ++at) {
        if (is_mark_end(data, at, marks)) return at;
    }
    return limit;
}

CueTextMarks find_cue_text_marks_bytes(const char* data, std::size_t from, std::size_t limit) {
    const LineMarks in_cue{true, false, true, true}, between_cues{true, false, false, false};
    std::size_t mark = find_mark_bytes(data, from, limit, in_cue);
    if (mark == limit || !is_line_end_byte(data[mark])) return CueTextMarks{mark, limit};
    // When a CR LF lies across the limit, the next line starts at limit + 1: the second scan then
    // looks at no byte and gives limit.
    return CueTextMarks{mark, find_mark_bytes(data, after_line_end(data, mark), limit, between_cues)};
}

TimingLineRest find_timing_line_rest_bytes(const char* data, std::size_t from, std::size_t limit) {
    std::size_t end = from;
    while (end < limit && !is_stop_byte(data[end])) ++end;
    if (end == limit || data[end] == end_of_text) return TimingLineRest{end, CueTextMarks{limit, limit}};
    return TimingLineRest{end, find_cue_text_marks_bytes(data, after_line_end(data, end), limit)};
}

CueLineMarks find_cue_line_marks_bytes(const char* data, std::size_t from, std::size_t limit, std::size_t* places,
                                       int most) {
    CueLineMarks line{limit, false, 0};
    for (std::size_t at = from; at < limit; ++at) {
        char c = data[at];
        if (is_stop_byte(c)) {
            line.end = at;
            break;
        }
        if (c == '>' && ends_arrow(data, at, false)) line.arrow = true;
        if (c == '<' && data[at + 1] >= '0' && data[at + 1] <= '9') {
            if (line.count < most) places[line.count] = at;
            ++line.count;
        }
    }
    return line;
}

std::size_t line_start_before_bytes(const char* data, std::size_t from, std::size_t at) {
    for (std::size_t i = at; i > from; --i) {
        char c = data[i - 1];
        if (c == '\n') return i;
        // An LF at i is met here only when i is still at, as the step before would have returned
        // on it. In "ab\r\ncd" with at 3, the LF, the result is 4, one past at.
        if (c == '\r') return data[i] == '\n' ? i + 1 : i;
    }
    return from;
}

long count_line_ends_bytes(const char* data, std::size_t from, std::size_t to) {
    // An empty range has no last byte: data[to - 1] below would lie before from.
    if (to <= from) return 0;
    long count = 0;
    for (std::size_t at = from; at + 1 < to; ++at) {
        count += data[at] == '\n' || (data[at] == '\r' && data[at + 1] != '\n');
    }
    // The byte before a line's start ends the line before: it is never half of a CR LF.
    return count + (is_line_end_byte(data[to - 1]) ? 1 : 0);
}
