#pragma once
#include "bytes/byte_stream.h"
#include "bytes/line_output.h"
#include "bytes/line_reader.h"

// A pass over a text: lines come from the reader and go to the output, which
// may still hold lines from the reader's buffers. Here the two are wired so
// that the reader never writes over bytes the output has not yet written.
struct LinePipe {
    LineReader reader;
    LineOutput output;
    long line_number = 0;  // of the line last read, from 1
    LineStatus status = LineStatus::line;
};

enum class PassStatus { finished, read_failed, write_failed };

// The pipe must stay where it is until close_line_pipe.
void open_line_pipe(LinePipe& pipe, ByteReader input, ByteWriter output);
// False at the end of the input, or once reading or writing has failed.
bool next_line(LinePipe& pipe, Line& line);
// The lines from the next one on that hold none of the marks, as one run
// (read_unmarked_lines); false when there are none to hand out so.
bool next_unmarked_lines(LinePipe& pipe, const LineMarks& marks, Line& run);
PassStatus close_line_pipe(LinePipe& pipe);
