/*
 * Cuts a byte stream into lines that point into one growing buffer. read_line looks for a stop
 * byte and hands out the text before it; with none in the buffer, fill_buffer moves the unread
 * rest to the front and reads more behind it. Input that stops without a line end still gives its
 * last line, but after a failed read the unfinished rest is held back.
 */
#include "retime/line_reader.h"

#include <algorithm>
#include <cstring>

#include "retime/stop_byte_scan.h"

namespace {

// The callback runs before the move, while lines already handed out still have their bytes in
// place.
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

LineStatus hand_out(LineReader& reader, Line& line, std::size_t stop) {
    const char* data = reader.buffer.bytes.get();
    line.text = reader.buffer.bytes.get() + reader.begin;
    line.length = stop - reader.begin;
    // A CR as the last byte read can't show whether LF follows. For "a\r" then "\nb", skip_lf
    // makes the next read_line drop the LF instead of giving an empty line.
    line.crlf_follows = stop + 1 < reader.end && data[stop] == '\r' && data[stop + 1] == '\n';
    reader.skip_lf = stop < reader.end && data[stop] == '\r' && !line.crlf_follows;
    // A last line without a line end has stop at end, so stepping over one would pass it.
    reader.begin = std::min(stop + (line.crlf_follows ? 2 : 1), reader.end);
    reader.scanned = 0;
    return LineStatus::line;
}

}  // namespace

LineReader make_line_reader(ByteReader source, std::size_t block_size) {
    LineReader reader;
    reader.source = source;
    // The size grows by doubling, so it must not start at zero.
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
        // Cutting end here hides the mark and what follows; the text before it goes out as the
        // last line.
        if (stop < reader.end && reader.buffer.bytes[stop] == end_of_text) {
            reader.end = stop;
            reader.source_done = true;
        }
        if (stop < reader.end) return hand_out(reader, line, stop);
        // Counted from begin, so it still holds after the refill moves the bytes, and a long line
        // is not searched again.
        reader.scanned = reader.end - reader.begin;
        if (fill_buffer(reader)) continue;
        if (reader.failed) return LineStatus::failed;
        if (reader.begin == reader.end) return LineStatus::end;
        return hand_out(reader, line, reader.end);
    }
}
