#include "bytes/line_reader.h"

#include <algorithm>
#include <cstring>

#include "bytes/stop_byte_scan.h"

namespace {

char* bytes_of(LineReader& reader) {
    return reader.buffers[reader.current].bytes.get();
}

bool stop_with(LineReader& reader, LineFault fault) {
    reader.failed = true;
    reader.fault = fault;
    reader.source_done = true;
    return false;
}

// Takes the bytes not yet handed out to the start of the other buffer, which
// grows when one line fills a whole buffer, up to the longest line. False,
// with the fault, when the line is longer.
bool move_to_other_buffer(LineReader& reader) {
    if (reader.before_refill != nullptr) reader.before_refill(reader.refill_context);
    ByteBuffer& from = reader.buffers[reader.current];
    ByteBuffer& to = reader.buffers[1 - reader.current];
    std::size_t rest = reader.end - reader.begin;
    std::size_t size = from.size;
    if (rest == from.size) {
        if (from.size >= reader.line_limit) return stop_with(reader, LineFault::too_long);
        size = std::min(2 * from.size, reader.line_limit);
    }
    if (to.size < size) resize_buffer(to, size, 0);
    if (rest > 0) std::memcpy(to.bytes.get(), from.bytes.get() + reader.begin, rest);
    reader.current = 1 - reader.current;
    reader.begin = 0;
    reader.end = rest;
    return true;
}

// Reading ahead, a buffer is read in quarters: the first by the pass, the rest on the reader thread.
std::size_t read_ahead_size(const LineReader& reader) {
    return reader.buffers[0].size / 4;
}

// The rest of the buffer behind what is read, read into on the reader thread
// while there is at least half a block's room.
void ask_for_room(LineReader& reader) {
    ByteBuffer& buffer = reader.buffers[reader.current];
    std::size_t block = read_ahead_size(reader);
    if (buffer.size - reader.end < block / 2) return;
    reader.room_asked = ask_background_reads(*reader.background, buffer.bytes.get() + reader.end, buffer.size - reader.end, block);
    reader.room_taken = 0;
}

// The bytes the reader thread has read into the room since last taken, once
// there are some; false once it is over with no more, and then the end of the
// input or a failed read that ended it is the reader's.
bool take_from_room(LineReader& reader) {
    bool over;
    long last;
    std::size_t read = take_background_reads(*reader.background, reader.room_taken, over, last);
    if (read > reader.room_taken) {
        reader.end += read - reader.room_taken;
        reader.room_taken = read;
        return true;
    }
    reader.room_asked = false;
    if (last <= 0) {
        reader.failed = last < 0;
        reader.source_done = true;
    }
    return false;
}

// Reads more behind the unread rest, in the same buffer while half of it is
// still free (a small file never needs the other one). False when nothing more
// can be read.
bool fill_buffer(LineReader& reader) {
    if (reader.source_done) return false;
    if (reader.room_asked && take_from_room(reader)) return true;
    if (reader.source_done) return false;
    std::size_t size = reader.buffers[reader.current].size;
    if (((reader.begin > 0 && size - reader.end < size / 2) || reader.end == size) && !move_to_other_buffer(reader)) {
        return false;
    }
    ByteBuffer& buffer = reader.buffers[reader.current];
    std::size_t room = buffer.size - reader.end;
    // Reading ahead, a buffer's first block is read here, and the rest on the thread while it is looked at.
    if (reader.background != nullptr && room > read_ahead_size(reader)) room = read_ahead_size(reader);
    long got = reader.source.read(reader.source.context, buffer.bytes.get() + reader.end, room);
    if (got <= 0) {
        reader.failed = got < 0;
        reader.source_done = true;
        return false;
    }
    reader.end += static_cast<std::size_t>(got);
    // A read that fills less than its room, as the last of a file's or any of a pipe's do, asks for no more.
    if (reader.background != nullptr && static_cast<std::size_t>(got) == room) ask_for_room(reader);
    return true;
}

LineEnd end_at(const char* data, std::size_t stop, std::size_t end) {
    if (stop == end) return LineEnd::none;
    if (data[stop] == '\n') return LineEnd::lf;
    return stop + 1 < end && data[stop + 1] == '\n' ? LineEnd::crlf : LineEnd::cr;
}

LineStatus hand_out(LineReader& reader, Line& line, std::size_t stop) {
    char* data = bytes_of(reader);
    line.text = data + reader.begin;
    line.length = stop - reader.begin;
    line.end = end_at(data, stop, reader.end);
    reader.begin = stop + line_end_size(line.end);
    reader.scanned = 0;
    return LineStatus::line;
}

}  // namespace

LineReader make_line_reader(ByteReader source, std::size_t block_size) {
    LineReader reader;
    reader.source = source;
    resize_buffer(reader.buffers[0], std::max<std::size_t>(block_size, 16), 0);
    return reader;
}

void read_ahead_with(LineReader& reader, BackgroundReader& background) {
    start_background_reader(background, reader.source);
    reader.background = &background;
}

void end_read_ahead(LineReader& reader) {
    if (reader.background != nullptr) finish_background_reader(*reader.background);
    reader.room_asked = false;
}

LineStatus read_line_at_edge(LineReader& reader, Line& line, std::size_t stop) {
    for (;;) {
        char* data = bytes_of(reader);
        if (stop < reader.end && data[stop] == end_of_text) {
            reader.end = stop;
            reader.source_done = true;
        }
        // A CR as the last byte read may be the first half of a CR LF: read on to know.
        bool open_cr = stop + 1 == reader.end && data[stop] == '\r' && !reader.source_done;
        if (stop + 1 < reader.end || (stop < reader.end && !open_cr)) return hand_out(reader, line, stop);
        reader.scanned = std::min(stop, reader.end) - reader.begin;
        if (fill_buffer(reader)) {
            stop = find_stop_byte(bytes_of(reader), reader.begin + reader.scanned, reader.end);
            continue;
        }
        if (reader.failed) return LineStatus::failed;
        if (reader.begin == reader.end) return LineStatus::end;
        return hand_out(reader, line, reader.begin + reader.scanned);
    }
}

bool read_unmarked_lines(LineReader& reader, const LineMarks& marks, Line& run) {
    // The scans look two bytes back and one ahead, never past what is read.
    if (reader.begin < 2 || reader.end - reader.begin < 2) return false;
    char* data = bytes_of(reader);
    std::size_t mark = find_mark(data, reader.begin, reader.end - 1, marks);
    std::size_t run_end = line_start_before(data, reader.begin, mark);
    // The marked line holds no line end before its mark: read_line looks on from there.
    reader.scanned = mark > run_end ? mark - run_end : 0;
    if (run_end == reader.begin) return false;
    run.text = data + reader.begin;
    run.length = run_end - reader.begin;
    run.end = LineEnd::none;
    reader.begin = run_end;
    return true;
}
