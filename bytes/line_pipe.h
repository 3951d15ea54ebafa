#pragma once
#include "bytes/byte_stream.h"
#include "bytes/line_output.h"
#include "bytes/line_reader.h"

// A pass over a text: lines come from the reader and go to the output, which
// may still hold lines from the reader's buffers. Here the two are wired so
// that the reader never writes over bytes the output has not yet written.
struct LinePipe {
    BackgroundReader background;
    LineReader reader;
    LineOutput output;
    long lines = 0;  // handed out so far, once the runs' are counted
    LineStatus status = LineStatus::line;
    // The runs' lines are counted only when a number is asked for or their
    // bytes are about to go: few passes ask, and one count of a stretch is
    // cheaper than one per run.
    const char* uncounted_from = nullptr;  // the first uncounted run's start
    const char* uncounted_to = nullptr;    // the last one's end
    long lines_before_uncounted = 0;
    long lines_at_uncounted_end = 0;
    bool started = false;     // a line or a run has been handed out
    bool first_line = false;  // the line next_line last gave is the text's first
};

// line_too_long: the input was not read on past a line longer than longest_line.
enum class PassStatus { finished, read_failed, write_failed, line_too_long };

// The pipe must stay where it is until close_line_pipe.
void open_line_pipe(LinePipe& pipe, ByteReader input, ByteWriter output);
// False at the end of the input, or once reading or writing has failed.
bool next_line(LinePipe& pipe, Line& line);
// The lines from the next one on that hold none of the marks, as one run
// (read_unmarked_lines); false when there are none to hand out so.
bool next_unmarked_lines(LinePipe& pipe, const LineMarks& marks, Line& run);
// The bytes read and not yet handed out, for a pass that looks through them
// itself: from begin, the next line's start, to limit; data[limit] and the two
// bytes before begin may be read too. False when there are too few for that.
struct ReadAhead {
    char* data;  // the reader's buffer: its bytes may be changed in place
    std::size_t begin;
    std::size_t limit;
};
bool read_ahead(LinePipe& pipe, ReadAhead& ahead);
// Hands out the bytes of ahead from its begin to end, a line's start, as one
// run of whole lines (its end none), as they now stand.
Line hand_out_run(LinePipe& pipe, const ReadAhead& ahead, std::size_t end);
// The same for a pass that found each line end itself: lines, their count, need no counting again.
Line hand_out_lines(LinePipe& pipe, const ReadAhead& ahead, std::size_t end, long lines);
// The number of the line last handed out, from 1; 0 before the first.
long line_number(LinePipe& pipe);
PassStatus close_line_pipe(LinePipe& pipe);
