#include "retime/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char end_of_text = 0x1A;

void drop_handed_out_bytes(LineReader& reader) {
    if (reader.begin == 0) return;
    if (reader.before_refill != nullptr) reader.before_refill(reader.refill_context);
    std::memmove(reader.buffer.bytes.get(), reader.buffer.bytes.get() + reader.begin, reader.end - reader.begin);
    reader.end -= reader.begin;
    reader.begin = 0;
}

// Keeps the unread rest and reads more behind it, growing the buffer when one
// line fills it whole. False when nothing more can be read.
bool fill_buffer(LineReader& reader) {
    if (reader.source_done) return false;
    drop_handed_out_bytes(reader);
    if (reader.end == reader.buffer.size) resize_buffer(reader.buffer, reader.buffer.size * 2, reader.end);
    char* fresh = reader.buffer.bytes.get() + reader.end;
    long got = reader.source.read(reader.source.context, fresh, reader.buffer.size - reader.end);
    if (got <= 0) {
        reader.failed = got < 0;
        reader.source_done = true;
        return false;
    }
    reader.end += static_cast<std::size_t>(got);
    return true;
}

bool is_stop_byte(char c) {
    return c == '\n' || c == '\r' || c == end_of_text;
}

#if defined(__SSE2__)
// The bits of the bytes of 64 that are LF, CR or 0x1A.
std::uint64_t stop_byte_mask(const __m128i (&parts)[4]) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eot = _mm_set1_epi8(end_of_text);
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(parts[k], lf), _mm_cmpeq_epi8(parts[k], cr)),
                                    _mm_cmpeq_epi8(parts[k], eot));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << (16 * k);
    }
    return mask;
}
#endif

// Position of the first LF, CR or 0x1A from from on, or stop when there is none.
std::size_t find_stop_byte(const char* data, std::size_t from, std::size_t stop) {
    std::size_t i = from;
#if defined(__SSE2__)
    // All three are below 0x1B, as hardly any text byte is: one unsigned minimum
    // over 64 bytes tells whether a closer look is needed.
    const __m128i highest = _mm_set1_epi8(end_of_text);
    for (; i + 64 <= stop; i += 64) {
        __m128i parts[4];
        for (int k = 0; k < 4; ++k) parts[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
        __m128i least = _mm_min_epu8(_mm_min_epu8(parts[0], parts[1]), _mm_min_epu8(parts[2], parts[3]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(least, highest), least)) == 0) continue;
        std::uint64_t mask = stop_byte_mask(parts);
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctzll(mask));
    }
#endif
    for (; i < stop; ++i) {
        if (is_stop_byte(data[i])) return i;
    }
    return stop;
}

LineStatus hand_out(LineReader& reader, Line& line, std::size_t stop) {
    const char* data = reader.buffer.bytes.get();
    line.text = reader.buffer.bytes.get() + reader.begin;
    line.length = stop - reader.begin;
    line.crlf_follows = stop + 1 < reader.end && data[stop] == '\r' && data[stop + 1] == '\n';
    reader.skip_lf = stop < reader.end && data[stop] == '\r' && !line.crlf_follows;
    reader.begin = std::min(stop + (line.crlf_follows ? 2 : 1), reader.end);
    reader.scanned = 0;
    return LineStatus::line;
}

}  // namespace

LineReader make_line_reader(ByteReader source, std::size_t block_size) {
    LineReader reader;
    reader.source = source;
    resize_buffer(reader.buffer, std::max<std::size_t>(block_size, 16), 0);
    return reader;
}

LineStatus read_line(LineReader& reader, Line& line) {
    for (;;) {
        if (reader.skip_lf && reader.begin < reader.end) {
            if (reader.buffer.bytes[reader.begin] == '\n') ++reader.begin;
            reader.skip_lf = false;
        }
        std::size_t stop = find_stop_byte(reader.buffer.bytes.get(), reader.begin + reader.scanned, reader.end);
        if (stop < reader.end && reader.buffer.bytes[stop] == end_of_text) {
            reader.end = stop;
            reader.source_done = true;
        }
        if (stop < reader.end) return hand_out(reader, line, stop);
        reader.scanned = reader.end - reader.begin;
        if (fill_buffer(reader)) continue;
        if (reader.failed) return LineStatus::failed;
        if (reader.begin == reader.end) return LineStatus::end;
        return hand_out(reader, line, reader.end);
    }
}
