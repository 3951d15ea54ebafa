#pragma once
#include <cstddef>
#include <cstdint>

#include "bytes/byte_buffer.h"
#include "bytes/byte_stream.h"
#include "bytes/line_reader.h"

// Lines on their way out. A line that goes out exactly as it stands in the
// reader's buffer, its own line end included, is not copied: runs of such
// lines are written, or lent to a writer thread, from that buffer.
struct LineOutput {
    ByteWriter sink;
    ByteBuffer data;
    std::size_t used = 0;
    bool failed = false;
    const char* span = nullptr;  // input bytes that go out as they are
    std::size_t span_size = 0;
    // The last lending from each of the reader's buffers: the one it reads in, and the other.
    std::uint64_t lent_here = 0;
    std::uint64_t lent_there = 0;
};

void start_line_output(LineOutput& out, ByteWriter sink, std::size_t block_size);

// The line's text, as it now stands in the reader's buffer, then the given line end.
void put_line_apart(LineOutput& out, const Line& line, LineEnd end);
// Inline for the common case, a line that follows the last one out as it came in.
inline void put_line(LineOutput& out, const Line& line, LineEnd end) {
    if (line.end == end && out.span + out.span_size == line.text) {
        out.span_size += line.length + line_end_size(end);
        return;
    }
    put_line_apart(out, line, end);
}
// A line made elsewhere, then the given line end.
void put_text_line(LineOutput& out, const char* text, std::size_t length, LineEnd end);

// The reader is about to move to its other buffer and write over it: what
// stands there must be out of its hands first.
void release_other_buffer(LineOutput& out);

// Writes what is left and waits for what was lent. False when a write failed.
bool finish_line_output(LineOutput& out);
