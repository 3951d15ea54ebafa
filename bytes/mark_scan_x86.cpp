#include "bytes/mark_scan.h"

#include <immintrin.h>

#include "bytes/stop_byte_scan.h"
#include "bytes/stop_byte_scan_x86.h"

namespace {

const bool use_avx2 = has_avx2() && __builtin_cpu_supports("popcnt");

__attribute__((target("avx2"))) __m256i bytes_equal(__m256i part, char c) {
    return _mm256_cmpeq_epi8(part, _mm256_set1_epi8(c));
}

__attribute__((target("avx2"))) __m256i load_at(const char* data, std::size_t at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
}

// The line ends of 32 bytes from at, as bits, taken into the run.
__attribute__((target("popcnt"))) void add_line_ends(UnmarkedRun& run, std::size_t at, unsigned bits) {
    if (bits == 0) return;
    run.lines += __builtin_popcount(bits);
    run.end = at + 32 - static_cast<std::size_t>(__builtin_clz(bits));
}

// Each byte is looked at with the two before it (an arrow ends at its '>', an
// empty line at its line end) and the one after it (a CR before an LF ends no line).
__attribute__((target("avx2,popcnt"))) UnmarkedRun scan_avx2(const char* data, std::size_t at,
                                                                                 std::size_t limit,
                                                                                 const LineMarks& marks) {
    UnmarkedRun run{at, 0};
    // A mark not asked for is compared with 0x1A, which marks anyway, or masked out.
    const char second_dash = marks.spaced_arrow ? ' ' : '-';
    const char less_than = marks.less_than ? '<' : end_of_text;
    const __m256i arrows = _mm256_set1_epi8(marks.arrow ? -1 : 0);
    const __m256i empty_lines = _mm256_set1_epi8(marks.empty_line ? -1 : 0);
    for (; at + 32 <= limit; at += 32) {
        __m256i here = load_at(data, at), before = load_at(data, at - 1);
        __m256i lf_here = bytes_equal(here, '\n'), cr_here = bytes_equal(here, '\r');
        __m256i lf_before = bytes_equal(before, '\n'), cr_before = bytes_equal(before, '\r');
        __m256i dashes = _mm256_and_si256(bytes_equal(load_at(data, at - 2), '-'),
                                          _mm256_or_si256(bytes_equal(before, '-'), bytes_equal(before, second_dash)));
        __m256i arrow = _mm256_and_si256(_mm256_and_si256(bytes_equal(here, '>'), dashes), arrows);
        __m256i empty = _mm256_and_si256(_mm256_or_si256(lf_here, cr_here),
                                         _mm256_andnot_si256(_mm256_and_si256(cr_before, lf_here),
                                                             _mm256_or_si256(lf_before, cr_before)));
        __m256i marked = _mm256_or_si256(_mm256_or_si256(arrow, _mm256_and_si256(empty, empty_lines)),
                                         _mm256_or_si256(bytes_equal(here, end_of_text), bytes_equal(here, less_than)));
        __m256i ends = _mm256_or_si256(lf_here, _mm256_andnot_si256(bytes_equal(load_at(data, at + 1), '\n'), cr_here));
        unsigned marked_bits = static_cast<unsigned>(_mm256_movemask_epi8(marked));
        unsigned end_bits = static_cast<unsigned>(_mm256_movemask_epi8(ends));
        if (marked_bits != 0) {
            add_line_ends(run, at, end_bits & ((marked_bits & -marked_bits) - 1));
            return run;
        }
        add_line_ends(run, at, end_bits);
    }
    return scan_unmarked_bytes(data, at, limit, marks, run);
}

}  // namespace

UnmarkedRun scan_unmarked_lines(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    if (use_avx2) return scan_avx2(data, from, limit, marks);
    return scan_unmarked_bytes(data, from, limit, marks, UnmarkedRun{from, 0});
}
