#pragma once
#include <cstddef>

#include "bytes/background_reader.h"
#include "bytes/byte_stream.h"
#include "bytes/byte_buffer.h"
#include "bytes/mark_scan.h"
#include "bytes/stop_byte_scan.h"

// Splits a byte stream into lines. A line ends at LF, CR LF or a CR not
// followed by LF; the line end is not part of the line. A byte 0x1A ends the
// input, as text mode does on the platform these files come from.

// A line is held whole in a buffer, and the buffer it is moved from stays, so
// a line costs twice its length: one longer than this, its line end counted,
// fails the read instead of taking all the machine has.
constexpr std::size_t longest_line = 64 * 1024 * 1024;

// Why reading stopped before the end, besides the source's own failure.
enum class LineFault { none, too_long };

struct LineReader {
    ByteReader source;
    // The reader works in one buffer and, once less than half of it is free,
    // moves to the other to read more, so that lines handed out from the one it
    // leaves stay where they are until it moves back.
    ByteBuffer buffers[2];
    int current = 0;
    std::size_t begin = 0;    // first byte not yet handed out
    std::size_t end = 0;      // one past the last byte read
    std::size_t scanned = 0;  // bytes from begin known to hold no line end
    bool source_done = false;
    bool failed = false;
    LineFault fault = LineFault::none;  // when failed
    std::size_t line_limit = longest_line;
    // Called before each move to the other buffer, which is then written over.
    void (*before_refill)(void* context) = nullptr;
    void* refill_context = nullptr;
    // When set, the source is read through it: the next block is read while
    // the lines before it are handed out, into the room behind them.
    BackgroundReader* background = nullptr;
    bool room_asked = false;     // the room behind end is being read into
    std::size_t room_taken = 0;  // bytes of it taken into what is read
};

// How a line ended in the input; its bytes follow the text in the reader's buffer.
enum class LineEnd { none, lf, crlf, cr };

inline std::size_t line_end_size(LineEnd end) {
    static const unsigned char sizes[] = {0, 1, 2, 1};
    return sizes[static_cast<int>(end)];
}

struct Line {
    char* text;  // writable; stays until the reader's second move after it
    std::size_t length;
    LineEnd end;
};

enum class LineStatus { line, end, failed };

LineReader make_line_reader(ByteReader source, std::size_t block_size);
// Reads on through the background reader, which must stay where it is until
// end_read_ahead, and has the source.
void read_ahead_with(LineReader& reader, BackgroundReader& background);
// Waits for a read still under way: the buffers may then go.
void end_read_ahead(LineReader& reader);

// read_line when the stop byte found at stop (or its lack) needs more than a
// hand-out: a line end not yet read, a CR that may start a CR LF, 0x1A.
LineStatus read_line_at_edge(LineReader& reader, Line& line, std::size_t stop);

// Nearly every line ends well inside what is read: that case is inline, being
// the cost of each of the many short lines of a subtitle file.
inline LineStatus read_line(LineReader& reader, Line& line) {
    char* data = reader.buffers[reader.current].bytes.get();
    std::size_t stop = find_stop_byte(data, reader.begin + reader.scanned, reader.end);
    if (stop + 1 >= reader.end || data[stop] == end_of_text) return read_line_at_edge(reader, line, stop);
    line.text = data + reader.begin;
    line.length = stop - reader.begin;
    bool crlf = data[stop] == '\r' && data[stop + 1] == '\n';
    line.end = data[stop] == '\n' ? LineEnd::lf : crlf ? LineEnd::crlf : LineEnd::cr;
    reader.begin = stop + 1 + (crlf ? 1 : 0);
    reader.scanned = 0;
    return LineStatus::line;
}

// The whole lines from the next one on that hold none of the marks, as far as
// they are read, handed out as one run (its end none), their line ends not
// counted. False, and nothing handed out, when the next line holds a mark or is
// not yet read whole: read_line takes it.
bool read_unmarked_lines(LineReader& reader, const LineMarks& marks, Line& run);
