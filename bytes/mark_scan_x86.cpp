#include "bytes/mark_scan.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bytes/stop_byte_scan.h"
#include "bytes/stop_byte_scan_x86.h"

namespace {

const bool use_avx2 = has_avx2();

__attribute__((target("avx2"))) __m256i bytes_equal(__m256i part, char c) {
    return _mm256_cmpeq_epi8(part, _mm256_set1_epi8(c));
}

__attribute__((target("avx2"))) __m256i load_at(const char* data, std::size_t at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
}

// A set of marks as a number, each of LineMarks' flags a bit, so that a scan
// is built for each set with its tests made once, at build time. One
// multiplication moves the four flags' bytes, each 0 or 1, into its top byte.
int mark_set(const LineMarks& marks) {
    static_assert(sizeof(LineMarks) == 4, "the flags are four bytes");
    std::uint32_t flags;
    std::memcpy(&flags, &marks, sizeof flags);
    return static_cast<int>((flags * 0x01020408u) >> 24 & 15);
}

constexpr LineMarks marks_of_set(int set) {
    return LineMarks{(set & 1) != 0, (set & 2) != 0, (set & 4) != 0, (set & 8) != 0};
}

// The marks of 32 bytes as bits, each found whole by comparing the bytes with
// those one and two before and one after: with no candidate to look at byte by
// byte, a line full of tags costs no more than one of letters.
template <int set>
__attribute__((target("avx2"))) std::uint64_t mark_bits(const char* data, std::size_t at) {
    constexpr LineMarks marks = marks_of_set(set);
    __m256i here = load_at(data, at), before = load_at(data, at - 1);
    __m256i found = bytes_equal(here, end_of_text);
    if constexpr (marks.arrow) {
        __m256i second = bytes_equal(before, '-');
        if constexpr (marks.spaced_arrow) second = _mm256_or_si256(second, bytes_equal(before, ' '));
        __m256i arrow = _mm256_and_si256(bytes_equal(load_at(data, at - 2), '-'), second);
        found = _mm256_or_si256(found, _mm256_and_si256(bytes_equal(here, '>'), arrow));
    }
    if constexpr (marks.less_than_digit) {
        __m256i digit = _mm256_sub_epi8(load_at(data, at + 1), _mm256_set1_epi8('0'));
        __m256i is_digit = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
        found = _mm256_or_si256(found, _mm256_and_si256(bytes_equal(here, '<'), is_digit));
    }
    if constexpr (marks.empty_line) {
        __m256i lf_here = bytes_equal(here, '\n'), cr_before = bytes_equal(before, '\r');
        __m256i end_here = _mm256_or_si256(lf_here, bytes_equal(here, '\r'));
        __m256i end_before = _mm256_or_si256(bytes_equal(before, '\n'), cr_before);
        __m256i empty = _mm256_andnot_si256(_mm256_and_si256(cr_before, lf_here), _mm256_and_si256(end_here, end_before));
        found = _mm256_or_si256(found, empty);
    }
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(found));
}

// 64 bytes a step, their marks taken as one word, while a step starts below end.
template <int set>
__attribute__((target("avx2"))) std::size_t find_marks_avx2(const char* data, std::size_t at, std::size_t end,
                                                             std::size_t limit) {
    for (; at < end && at + 64 <= limit; at += 64) {
        std::uint64_t bits = mark_bits<set>(data, at) | mark_bits<set>(data, at + 32) << 32;
        if (bits != 0) return std::min(at + static_cast<std::size_t>(__builtin_ctzll(bits)), end);
    }
    return at < end ? find_mark_bytes(data, at, end, marks_of_set(set)) : end;
}

__attribute__((target("avx2"))) std::uint64_t arrow_candidate_bits(__m256i part) {
    __m256i candidates = _mm256_or_si256(bytes_equal(part, '>'), bytes_equal(part, end_of_text));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(candidates));
}

// Only arrows, the busiest case (SubRip, and WebVTT between cues): fewer candidates to make and test.
template <bool spaced>
__attribute__((target("avx2"))) std::size_t find_arrow_avx2(const char* data, std::size_t at, std::size_t end,
                                                             std::size_t limit) {
    constexpr LineMarks marks{true, spaced, false, false};
    for (; at < end && at + 64 <= limit; at += 64) {
        std::uint64_t bits = arrow_candidate_bits(load_at(data, at)) | arrow_candidate_bits(load_at(data, at + 32)) << 32;
        for (; bits != 0; bits &= bits - 1) {
            std::size_t place = at + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (data[place] == end_of_text || ends_arrow(data, place, spaced)) return std::min(place, end);
        }
    }
    return at < end ? find_mark_bytes(data, at, end, marks) : end;
}

// The arrows' '>' of 32 bytes as -1 bytes, here and before being those bytes and the ones a place before.
__attribute__((target("avx2"), always_inline)) inline __m256i arrow_bytes(const char* data, std::size_t at, __m256i here,
                                                                          __m256i before) {
    __m256i dashes = _mm256_and_si256(bytes_equal(load_at(data, at - 2), '-'), bytes_equal(before, '-'));
    return _mm256_and_si256(bytes_equal(here, '>'), dashes);
}

// The same of each '<' before a digit.
__attribute__((target("avx2"), always_inline)) inline __m256i less_than_digit_bytes(const char* data, std::size_t at,
                                                                                    __m256i here) {
    __m256i digit = _mm256_sub_epi8(load_at(data, at + 1), _mm256_set1_epi8('0'));
    __m256i is_digit = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
    return _mm256_and_si256(bytes_equal(here, '<'), is_digit);
}

// The arrows and 0x1A of 32 bytes as bits.
__attribute__((target("avx2"), always_inline)) inline unsigned arrow_bits(const char* data, std::size_t at) {
    __m256i here = load_at(data, at);
    __m256i arrows = _mm256_or_si256(bytes_equal(here, end_of_text), arrow_bytes(data, at, here, load_at(data, at - 1)));
    return static_cast<unsigned>(_mm256_movemask_epi8(arrows));
}

__attribute__((target("avx2"), always_inline)) inline unsigned stop_bits(const char* data, std::size_t at) {
    __m256i here = load_at(data, at);
    __m256i ends = _mm256_or_si256(bytes_equal(here, '\n'), bytes_equal(here, '\r'));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(ends, bytes_equal(here, end_of_text))));
}

// A cue's marks and, apart, the arrows and 0x1A among them, of 32 bytes.
struct CueBits {
    std::uint64_t marks;
    std::uint64_t arrows;
};

__attribute__((target("avx2"), always_inline)) inline CueBits cue_bits(const char* data, std::size_t at) {
    __m256i here = load_at(data, at), before = load_at(data, at - 1);
    __m256i arrows = _mm256_or_si256(bytes_equal(here, end_of_text), arrow_bytes(data, at, here, before));
    __m256i lf_here = bytes_equal(here, '\n'), cr_before = bytes_equal(before, '\r');
    __m256i end_here = _mm256_or_si256(lf_here, bytes_equal(here, '\r'));
    __m256i end_before = _mm256_or_si256(bytes_equal(before, '\n'), cr_before);
    __m256i empty = _mm256_andnot_si256(_mm256_and_si256(cr_before, lf_here), _mm256_and_si256(end_here, end_before));
    __m256i marks = _mm256_or_si256(arrows, _mm256_or_si256(less_than_digit_bytes(data, at, here), empty));
    return CueBits{static_cast<std::uint32_t>(_mm256_movemask_epi8(marks)),
                   static_cast<std::uint32_t>(_mm256_movemask_epi8(arrows))};
}

using Bits128 = unsigned __int128;

// The first set bit, of one that has one; without a branch, as where it lies
// is the text's length.
inline unsigned lowest_bit(Bits128 bits) {
    std::uint64_t low = static_cast<std::uint64_t>(bits), high = static_cast<std::uint64_t>(bits >> 64);
    return low != 0 ? static_cast<unsigned>(__builtin_ctzll(low)) : 64 + static_cast<unsigned>(__builtin_ctzll(high));
}

// Most of a cue's text and the start of the next cue, 96 bytes, and the next
// 32 bytes' arrows, looked at whole: a scan that stops where the text ends
// would stop at a different step for each cue, and a processor guesses such a
// step wrong. The mark when there is one, else limit.
__attribute__((target("avx2"), always_inline)) inline CueTextMarks cue_text_marks_at(const char* data, std::size_t at,
                                                                                     std::size_t limit) {
    CueBits first = cue_bits(data, at), second = cue_bits(data, at + 32), third = cue_bits(data, at + 64);
    Bits128 marks = first.marks | second.marks << 32 | static_cast<Bits128>(third.marks) << 64;
    if (marks == 0) return CueTextMarks{limit, limit};
    unsigned offset = lowest_bit(marks);
    std::size_t mark = at + offset;
    if (!is_line_end_byte(data[mark])) return CueTextMarks{mark, limit};
    // An arrow's '>' comes two bytes past the empty line's end at the least.
    std::uint64_t high_arrows = third.arrows | std::uint64_t{arrow_bits(data, at + 96)} << 32;
    Bits128 arrows = first.arrows | second.arrows << 32 | static_cast<Bits128>(high_arrows) << 64;
    Bits128 later = arrows >> offset >> 1;
    if (later != 0) return CueTextMarks{mark, mark + 1 + lowest_bit(later)};
    return CueTextMarks{mark, find_arrow_avx2<false>(data, at + 128, limit, limit)};
}

// 32 bytes a step past the first 96, as a cue's text is short. Most cues end
// in the bytes where the next one's arrow is: its bits are already there.
__attribute__((target("avx2"))) CueTextMarks find_cue_text_marks_avx2(const char* data, std::size_t at,
                                                                       std::size_t limit) {
    if (at + 128 <= limit) {
        CueTextMarks found = cue_text_marks_at(data, at, limit);
        if (found.mark < limit) return found;
        at += 96;
    }
    for (; at + 32 <= limit; at += 32) {
        CueBits bits = cue_bits(data, at);
        if (bits.marks == 0) continue;
        unsigned offset = static_cast<unsigned>(__builtin_ctzll(bits.marks));
        std::size_t mark = at + offset;
        if (!is_line_end_byte(data[mark])) return CueTextMarks{mark, limit};
        // An arrow's '>' comes two bytes past the empty line's end at the least;
        // the next 32 bytes' arrows are taken too, so that it is nearly always among them.
        std::uint64_t arrows = bits.arrows;
        if (at + 64 <= limit) arrows |= static_cast<std::uint64_t>(arrow_bits(data, at + 32)) << 32;
        std::uint64_t later = arrows >> offset >> 1;
        if (later != 0) return CueTextMarks{mark, mark + 1 + static_cast<std::size_t>(__builtin_ctzll(later))};
        return CueTextMarks{mark, find_arrow_avx2<false>(data, at + (at + 64 <= limit ? 64 : 32), limit, limit)};
    }
    return find_cue_text_marks_bytes(data, at, limit);
}

__attribute__((target("avx2"))) TimingLineRest find_timing_line_rest_avx2(const char* data, std::size_t from,
                                                                           std::size_t limit) {
    std::size_t end;
    if (from + 32 <= limit) {  // a timing line's settings are mostly short
        unsigned stops = stop_bits(data, from);
        end = stops != 0 ? from + static_cast<std::size_t>(__builtin_ctz(stops)) : find_stop_byte(data, from + 32, limit);
    } else {
        end = find_stop_byte(data, from, limit);
    }
    if (end == limit || data[end] == end_of_text) return TimingLineRest{end, CueTextMarks{limit, limit}};
    return TimingLineRest{end, find_cue_text_marks_avx2(data, after_line_end(data, end), limit)};
}

// A line's stop bytes, arrows' '>' and '<' before a digit, of 32 bytes.
struct CueLineBits {
    std::uint64_t stops;
    std::uint64_t arrows;
    std::uint64_t less_than_digits;
};

__attribute__((target("avx2"), always_inline)) inline CueLineBits cue_line_bits(const char* data, std::size_t at) {
    __m256i here = load_at(data, at);
    return CueLineBits{stop_bits(data, at),
                       static_cast<unsigned>(_mm256_movemask_epi8(arrow_bytes(data, at, here, load_at(data, at - 1)))),
                       static_cast<unsigned>(_mm256_movemask_epi8(less_than_digit_bytes(data, at, here)))};
}

__attribute__((target("avx2"))) CueLineMarks find_cue_line_marks_avx2(const char* data, std::size_t from,
                                                                       std::size_t limit, std::size_t* places, int most) {
    CueLineMarks line{limit, false, 0};
    std::size_t at = from;
    for (; at + 64 <= limit; at += 64) {
        CueLineBits low = cue_line_bits(data, at), high = cue_line_bits(data, at + 32);
        std::uint64_t stops = low.stops | high.stops << 32;
        std::uint64_t in_line = stops == 0 ? ~std::uint64_t{0} : (stops & -stops) - 1;  // the bytes before the first
        line.arrow = line.arrow || ((low.arrows | high.arrows << 32) & in_line) != 0;
        for (std::uint64_t bits = (low.less_than_digits | high.less_than_digits << 32) & in_line; bits != 0;
             bits &= bits - 1) {
            if (line.count < most) places[line.count] = at + static_cast<std::size_t>(__builtin_ctzll(bits));
            ++line.count;
        }
        if (stops != 0) {
            line.end = at + static_cast<std::size_t>(__builtin_ctzll(stops));
            return line;
        }
    }
    CueLineMarks rest = find_cue_line_marks_bytes(data, at, limit, places + std::min(line.count, most),
                                                  most - std::min(line.count, most));
    return CueLineMarks{rest.end, line.arrow || rest.arrow, line.count + rest.count};
}

__attribute__((target("avx2"))) unsigned line_end_bits(const char* data, std::size_t at) {
    __m256i here = load_at(data, at);
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(bytes_equal(here, '\n'), bytes_equal(here, '\r'))));
}

// Looks back 32 bytes a step, never before from: the bytes there may be
// another thread's to change.
__attribute__((target("avx2"))) std::size_t line_start_before_avx2(const char* data, std::size_t from, std::size_t at) {
    for (std::size_t end = at; end > from; end -= 32) {
        if (end - from < 32) return line_start_before_bytes(data, from, end);
        unsigned bits = line_end_bits(data, end - 32);
        if (bits == 0) continue;
        std::size_t last = end - 32 + 31 - static_cast<std::size_t>(__builtin_clz(bits));
        return data[last] == '\r' && data[last + 1] == '\n' ? last + 2 : last + 1;
    }
    return from;
}

// The line ends of 32 bytes as -1 bytes: each LF, and each CR not before one.
__attribute__((target("avx2"))) __m256i line_end_bytes(const char* data, std::size_t at) {
    __m256i here = load_at(data, at);
    __m256i lone_cr = _mm256_andnot_si256(bytes_equal(load_at(data, at + 1), '\n'), bytes_equal(here, '\r'));
    return _mm256_or_si256(bytes_equal(here, '\n'), lone_cr);
}

// Counted in bytes, two blocks a step, each lane up to 255 blocks, then summed.
__attribute__((target("avx2"))) long count_line_ends_avx2(const char* data, std::size_t from, std::size_t to) {
    if (to <= from) return 0;
    const std::size_t last = to - 1;  // looked at alone, as it is never half of a CR LF
    long count = 0;
    std::size_t at = from;
    while (at + 64 <= last) {
        std::size_t steps = (last - at) / 64;
        if (steps > 255) steps = 255;
        __m256i sums = _mm256_setzero_si256(), more = _mm256_setzero_si256();
        for (const std::size_t end = at + steps * 64; at < end; at += 64) {
            sums = _mm256_sub_epi8(sums, line_end_bytes(data, at));
            more = _mm256_sub_epi8(more, line_end_bytes(data, at + 32));
        }
        __m256i totals = _mm256_add_epi64(_mm256_sad_epu8(sums, _mm256_setzero_si256()),
                                          _mm256_sad_epu8(more, _mm256_setzero_si256()));
        count += _mm256_extract_epi64(totals, 0) + _mm256_extract_epi64(totals, 1) + _mm256_extract_epi64(totals, 2) +
                 _mm256_extract_epi64(totals, 3);
    }
    return count + count_line_ends_bytes(data, at, to);
}

using MarkScan = std::size_t (*)(const char* data, std::size_t at, std::size_t end, std::size_t limit);

// By mark set; arrows alone, the busiest, have a scan of their own, and the
// spaced arrow means nothing without the arrow.
const MarkScan mark_scans[16] = {
    find_marks_avx2<0>,  find_arrow_avx2<false>, find_marks_avx2<0>,  find_arrow_avx2<true>,
    find_marks_avx2<4>,  find_marks_avx2<5>,  find_marks_avx2<6>,  find_marks_avx2<7>,
    find_marks_avx2<8>,  find_marks_avx2<9>,  find_marks_avx2<10>, find_marks_avx2<11>,
    find_marks_avx2<12>, find_marks_avx2<13>, find_marks_avx2<14>, find_marks_avx2<15>,
};

}  // namespace

std::size_t find_mark(const char* data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    if (!use_avx2) return find_mark_bytes(data, from, limit, marks);
    return mark_scans[mark_set(marks)](data, from, limit, limit);
}

CueTextMarks find_cue_text_marks(const char* data, std::size_t from, std::size_t limit) {
    return use_avx2 ? find_cue_text_marks_avx2(data, from, limit) : find_cue_text_marks_bytes(data, from, limit);
}

TimingLineRest find_timing_line_rest(const char* data, std::size_t from, std::size_t limit) {
    return use_avx2 ? find_timing_line_rest_avx2(data, from, limit) : find_timing_line_rest_bytes(data, from, limit);
}

CueLineMarks find_cue_line_marks(const char* data, std::size_t from, std::size_t limit, std::size_t* places, int most) {
    return use_avx2 ? find_cue_line_marks_avx2(data, from, limit, places, most)
                    : find_cue_line_marks_bytes(data, from, limit, places, most);
}

std::size_t line_start_before(const char* data, std::size_t from, std::size_t at) {
    return use_avx2 ? line_start_before_avx2(data, from, at) : line_start_before_bytes(data, from, at);
}

long count_line_ends(const char* data, std::size_t from, std::size_t to) {
    return use_avx2 ? count_line_ends_avx2(data, from, to) : count_line_ends_bytes(data, from, to);
}
