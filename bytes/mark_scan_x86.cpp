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

// The first of the bytes that may end a mark that does, as a bit, or 0.
unsigned first_mark(const char* data, std::size_t at, unsigned candidates, const LineMarks& marks) {
    for (; candidates != 0; candidates &= candidates - 1) {
        unsigned bit = candidates & (0u - candidates);
        if (is_mark_end(data, at + static_cast<std::size_t>(__builtin_ctz(candidates)), marks)) return bit;
    }
    return 0;
}

// Every byte that may end a mark is a candidate: '>', '<', 0x1A, and, when
// empty lines are asked for, a line end after a line end. Few are in a block
// of text; each is then looked at as the byte-by-byte scan does. A CR before
// an LF ends no line: the byte after each is looked at too.
__attribute__((target("avx2,popcnt"))) UnmarkedRun scan_avx2(const char* data, std::size_t at, std::size_t limit,
                                                              const LineMarks& marks) {
    UnmarkedRun run{at, 0};
    const char less_than = marks.less_than_digit ? '<' : end_of_text;
    const char greater_than = marks.arrow ? '>' : end_of_text;
    for (; at + 32 <= limit; at += 32) {
        __m256i here = load_at(data, at);
        __m256i lf = bytes_equal(here, '\n'), cr = bytes_equal(here, '\r');
        __m256i ends = _mm256_or_si256(lf, _mm256_andnot_si256(bytes_equal(load_at(data, at + 1), '\n'), cr));
        __m256i candidates = _mm256_or_si256(_mm256_or_si256(bytes_equal(here, greater_than), bytes_equal(here, less_than)),
                                             bytes_equal(here, end_of_text));
        if (marks.empty_line) {
            __m256i before = load_at(data, at - 1);
            __m256i end_before = _mm256_or_si256(bytes_equal(before, '\n'), bytes_equal(before, '\r'));
            candidates = _mm256_or_si256(candidates, _mm256_and_si256(_mm256_or_si256(lf, cr), end_before));
        }
        unsigned end_bits = static_cast<unsigned>(_mm256_movemask_epi8(ends));
        unsigned candidate_bits = static_cast<unsigned>(_mm256_movemask_epi8(candidates));
        unsigned mark = candidate_bits == 0 ? 0 : first_mark(data, at, candidate_bits, marks);
        if (mark != 0) {
            add_line_ends(run, at, end_bits & (mark - 1));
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
