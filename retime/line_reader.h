#pragma once
#include <cstddef>

#include "fileio/byte_stream.h"
#include "retime/byte_buffer.h"

// Splits a byte stream into lines of any length. A line ends at LF, CR LF or a
// CR not followed by LF; the line end is not part of the line. A byte 0x1A ends
// the input, as text mode does on the platform these files come from.
struct LineReader {
    ByteReader source;
    ByteBuffer buffer;
    std::size_t begin = 0;    // first byte not yet handed out
    std::size_t end = 0;      // one past the last byte read
    std::size_t scanned = 0;  // bytes from begin known to hold no line end
    bool source_done = false;
    bool failed = false;
    bool skip_lf = false;  // the last line ended in CR: an LF right after it belongs to it
    // Called before lines already handed out are moved away by a refill.
    void (*before_refill)(void* context) = nullptr;
    void* refill_context = nullptr;
};

struct Line {
    char* text;  // writable; valid until the next read_line
    std::size_t length;
    bool crlf_follows;  // the bytes right after the text are CR LF
};

enum class LineStatus { line, end, failed };

LineReader make_line_reader(ByteReader source, std::size_t block_size);
LineStatus read_line(LineReader& reader, Line& line);
