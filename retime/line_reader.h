#pragma once
#include <cstddef>
#include <vector>

#include "fileio/byte_stream.h"

// Splits a byte stream into lines of any length. A line ends at LF, CR LF or a
// CR not followed by LF; the line end is not part of the line. A byte 0x1A ends
// the input, as text mode does on the platform these files come from.
struct LineReader {
    ByteReader source;
    std::vector<char> buffer;
    std::size_t begin = 0;  // first byte not yet handed out
    std::size_t end = 0;    // one past the last byte read
    // Bytes before these positions are known to hold no LF, no CR: each byte
    // is searched once even when lines end in bare CR or span a refill.
    std::size_t no_lf_until = 0;
    std::size_t no_cr_until = 0;
    bool source_done = false;
    bool failed = false;
    bool skip_lf = false;  // the last line ended in CR: an LF right after it belongs to it
};

struct Line {
    char* text;  // writable, valid until the next read_line
    std::size_t length;
};

enum class LineStatus { line, end, failed };

LineReader make_line_reader(ByteReader source, std::size_t block_size);
LineStatus read_line(LineReader& reader, Line& line);
