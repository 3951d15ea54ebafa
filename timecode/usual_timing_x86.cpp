#include <emmintrin.h>

#include "timecode/cue_time.h"

// SSE2, which every x86-64 processor has: both times at once, from bytes 0 to
// 15 and 13 to 28 of the line.
bool read_usual_timing_times(const char* text, bool only_point, TimeValue& start, TimeValue& end) {
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 13));
    if (!only_point) {  // ',' and '.' alike become '.'
        first = _mm_or_si128(first, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0));
        second = _mm_or_si128(second, _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0));
    }
    // Digits become 0 to 9 and the other bytes 0 where the line is as it must
    // be; then each byte is at most 9, 5 for the tens of minutes and seconds, or 0.
    first = _mm_xor_si128(first, _mm_setr_epi8('0', '0', ':', '0', '0', ':', '0', '0', '.', '0', '0', '0', ' ', '-', '-', '>'));
    second = _mm_xor_si128(second, _mm_setr_epi8('-', '-', '>', ' ', '0', '0', ':', '0', '0', ':', '0', '0', '.', '0', '0', '0'));
    const __m128i first_most = _mm_setr_epi8(9, 9, 0, 5, 9, 0, 5, 9, 0, 9, 9, 9, 0, 0, 0, 0);
    const __m128i second_most = _mm_setr_epi8(0, 0, 0, 0, 9, 9, 0, 5, 9, 0, 5, 9, 0, 9, 9, 9);
    __m128i fits = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(first, first_most), first_most),
                                 _mm_cmpeq_epi8(_mm_max_epu8(second, second_most), second_most));
    if (_mm_movemask_epi8(fits) != 0xFFFF) return false;
    second = _mm_srli_si128(second, 4);  // its time's digits where the first's are
    const __m128i zero = _mm_setzero_si128();
    // "hh:mm:ss" of each as hours, ten times the tens of minutes, minutes, seconds; then seconds in all.
    __m128i clocks = _mm_unpacklo_epi64(first, second);
    const __m128i pairs = _mm_setr_epi16(10, 1, 0, 10, 1, 0, 10, 1);
    __m128i parts = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(clocks, zero), pairs),
                                    _mm_madd_epi16(_mm_unpackhi_epi8(clocks, zero), pairs));
    __m128i seconds = _mm_madd_epi16(parts, _mm_setr_epi16(3600, 60, 60, 1, 3600, 60, 60, 1));
    seconds = _mm_add_epi32(seconds, _mm_shuffle_epi32(seconds, _MM_SHUFFLE(2, 3, 0, 1)));  // lanes 0 and 2
    // ",mmm" of each: a hundred times the first digit, then ten times the second and the third.
    __m128i fractions = _mm_unpackhi_epi64(first, second);
    const __m128i places = _mm_setr_epi16(0, 100, 10, 1, 0, 0, 0, 0);
    __m128i milliseconds = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(fractions, zero), places),
                                           _mm_madd_epi16(_mm_unpackhi_epi8(fractions, zero), places));
    milliseconds = _mm_madd_epi16(milliseconds, _mm_setr_epi16(1, 1, 0, 0, 1, 1, 0, 0));  // lanes 0 and 2
    __m128i times = _mm_add_epi64(_mm_mul_epu32(seconds, _mm_set1_epi32(1000)), milliseconds);
    start = _mm_cvtsi128_si32(times);
    end = _mm_cvtsi128_si32(_mm_srli_si128(times, 8));
    return true;
}
