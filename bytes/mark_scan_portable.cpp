/*
 * Answers each scan by passing it to its byte-by-byte form, without vector steps.
 */
#include "bytes/mark_scan.h"

std::size_t find_mark(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    return find_mark_bytes(data, from, limit, marks);
}

// The limit goes unused: single steps read no further than data[end], for a digit after '<'.
std::size_t find_mark_before(const char* data, std::size_t from, std::size_t end, std::size_t, const LineMarks& marks) {
    return find_mark_bytes(data, from, end, marks);
}

std::size_t line_start_before(const char* data, std::size_t from, std::size_t at) {
    return line_start_before_bytes(data, from, at);
}

long count_line_ends(const char* data, std::size_t from, std::size_t to) {
    return count_line_ends_bytes(data, from, to);
}
