#include "retime/line_reader.h"

#include <algorithm>
#include <cstring>

namespace {

const char end_of_text = 0x1A;

void drop_handed_out_bytes(LineReader& reader) {
    std::size_t shift = reader.begin;
    if (shift == 0) return;
    std::memmove(reader.buffer.data(), reader.buffer.data() + shift, reader.end - shift);
    reader.end -= shift;
    reader.begin = 0;
    reader.no_lf_until = reader.no_lf_until > shift ? reader.no_lf_until - shift : 0;
    reader.no_cr_until = reader.no_cr_until > shift ? reader.no_cr_until - shift : 0;
}

// Keeps the unread rest and reads more behind it, growing the buffer when one
// line fills it whole. False when nothing more can be read.
bool fill_buffer(LineReader& reader) {
    if (reader.source_done) return false;
    drop_handed_out_bytes(reader);
    if (reader.end == reader.buffer.size()) reader.buffer.resize(reader.buffer.size() * 2);
    char* fresh = reader.buffer.data() + reader.end;
    long got = reader.source.read(reader.source.context, fresh, reader.buffer.size() - reader.end);
    if (got <= 0) {
        reader.failed = got < 0;
        reader.source_done = true;
        return false;
    }
    const void* stop = std::memchr(fresh, end_of_text, static_cast<std::size_t>(got));
    if (stop != nullptr) {
        got = static_cast<const char*>(stop) - fresh;
        reader.source_done = true;
    }
    reader.end += static_cast<std::size_t>(got);
    return true;
}

std::size_t find_byte(const char* data, char byte, std::size_t from, std::size_t stop) {
    if (from >= stop) return stop;
    const void* found = std::memchr(data + from, byte, stop - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : stop;
}

// Position of the first CR or LF from begin, or end when there is none yet.
std::size_t find_line_end(LineReader& reader) {
    const char* data = reader.buffer.data();
    std::size_t lf = find_byte(data, '\n', std::max(reader.begin, reader.no_lf_until), reader.end);
    reader.no_lf_until = lf;
    std::size_t cr = find_byte(data, '\r', std::max(reader.begin, reader.no_cr_until), lf);
    reader.no_cr_until = cr;
    return std::min(cr, lf);
}

LineStatus hand_out(LineReader& reader, Line& line, std::size_t stop) {
    line.text = reader.buffer.data() + reader.begin;
    line.length = stop - reader.begin;
    reader.begin = stop < reader.end ? stop + 1 : stop;
    return LineStatus::line;
}

}  // namespace

LineReader make_line_reader(ByteReader source, std::size_t block_size) {
    LineReader reader;
    reader.source = source;
    reader.buffer.resize(std::max<std::size_t>(block_size, 16));
    return reader;
}

LineStatus read_line(LineReader& reader, Line& line) {
    for (;;) {
        if (reader.skip_lf && reader.begin < reader.end) {
            if (reader.buffer[reader.begin] == '\n') ++reader.begin;
            reader.skip_lf = false;
        }
        std::size_t stop = find_line_end(reader);
        if (stop < reader.end) {
            reader.skip_lf = reader.buffer[stop] == '\r';
            return hand_out(reader, line, stop);
        }
        if (fill_buffer(reader)) continue;
        if (reader.failed) return LineStatus::failed;
        if (reader.begin == reader.end) return LineStatus::end;
        return hand_out(reader, line, reader.end);
    }
}
