/*
 * Finds the first LF, CR or 0x1A by testing 64 bytes a step, in 128-bit or 256-bit registers, and
 * what is left byte by byte. A step is taken only when it fits whole before stop, so nothing at or
 * past stop is read. The form is chosen once, while statics are set up, and find_stop_byte just
 * follows that choice.
 */
#include "bytes/stop_byte_scan_x86.h"

#include <immintrin.h>

#include "bytes/stop_byte_scan.h"

// All three stop bytes are below 0x1B, as hardly any text byte is: one
// unsigned minimum over 64 bytes tells whether a closer look is needed.

namespace {

std::size_t find_in_rest(const char* data, std::size_t i, std::size_t stop) {
    for (; i < stop; ++i) {
        if (is_stop_byte(data[i])) return i;
    }
    return stop;
}

// Bit k is set when byte k is a stop byte, so the lowest set bit marks the first one.
unsigned stop_byte_bits(__m128i part) {
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(part, _mm_set1_epi8('\n')),
                                             _mm_cmpeq_epi8(part, _mm_set1_epi8('\r'))),
                                _mm_cmpeq_epi8(part, _mm_set1_epi8(end_of_text)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

__attribute__((target("avx2"))) unsigned stop_byte_bits(__m256i part) {
    __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(part, _mm256_set1_epi8('\n')),
                                                   _mm256_cmpeq_epi8(part, _mm256_set1_epi8('\r'))),
                                   _mm256_cmpeq_epi8(part, _mm256_set1_epi8(end_of_text)));
    return static_cast<unsigned>(_mm256_movemask_epi8(hits));
}

// A call made before this is set sees false and takes the SSE2 form, which gives the same
// position.
const bool use_avx2 = has_avx2();

}  // namespace

std::size_t find_stop_byte_sse2(const char* data, std::size_t i, std::size_t stop) {
    const __m128i highest = _mm_set1_epi8(end_of_text);
    for (; i + 64 <= stop; i += 64) {
        __m128i parts[4];
        for (int k = 0; k < 4; ++k) parts[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
        __m128i least = _mm_min_epu8(_mm_min_epu8(parts[0], parts[1]), _mm_min_epu8(parts[2], parts[3]));
        // The minimum with 0x1A equals the byte itself just when the byte is at most 0x1A,
        // unsigned. A block of letters is skipped; a tab, 0x09, gets through, and the exact
        // comparisons below then turn it down.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(least, highest), least)) == 0) continue;
        // A short line ends in the first part: the others are then not looked at.
        for (int k = 0; k < 4; ++k) {
            unsigned bits = stop_byte_bits(parts[k]);
            // With i at 128, k at 2 and the lowest set bit 3, the position is 128 + 32 + 3 = 163.
            // The count of trailing zeros is undefined for 0, hence the test.
            if (bits != 0) return i + 16 * k + static_cast<std::size_t>(__builtin_ctz(bits));
        }
    }
    return find_in_rest(data, i, stop);
}

__attribute__((target("avx2"))) std::size_t find_stop_byte_avx2(const char* data, std::size_t i, std::size_t stop) {
    const __m256i highest = _mm256_set1_epi8(end_of_text);
    for (; i + 64 <= stop; i += 64) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
        __m256i least = _mm256_min_epu8(low, high);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(least, highest), least)) == 0) continue;
        // A short line ends in the first half: the second is then not looked at.
        unsigned bits = stop_byte_bits(low);
        if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(bits));
        bits = stop_byte_bits(high);
        if (bits != 0) return i + 32 + static_cast<std::size_t>(__builtin_ctz(bits));
    }
    return find_in_rest(data, i, stop);
}

bool has_avx2() {
    // This runs while statics are set up, perhaps before the runtime has filled in the processor
    // data that the next call reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

std::size_t find_stop_byte(const char* data, std::size_t from, std::size_t stop) {
    return use_avx2 ? find_stop_byte_avx2(data, from, stop) : find_stop_byte_sse2(data, from, stop);
}
