#include "bytes/mark_scan.h"

UnmarkedRun scan_unmarked_lines(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    return scan_unmarked_bytes(data, from, limit, marks, UnmarkedRun{from, 0});
}
