/*
 * Joins a line reader to a line output and keeps count of the lines between them. Lines and runs
 * point into the reader's buffer, so a hook that runs before the reader moves on counts what is
 * uncounted and gets the output's bytes out. Single lines are counted as they go, runs later from
 * their bytes.
 */
#include "bytes/line_pipe.h"

namespace {

const std::size_t block_size = 1024 * 1024;

// The lines between the first uncounted run's start and the last one's end are
// counted whole; the lines handed out one by one among them were counted
// already, those after them still are.
void count_run_lines(LinePipe& pipe) {
    if (pipe.uncounted_from == nullptr) return;
    const char* data = pipe.reader.buffers[pipe.reader.current].bytes.get();
    long within = count_line_ends(data, static_cast<std::size_t>(pipe.uncounted_from - data),
                                  static_cast<std::size_t>(pipe.uncounted_to - data));
    // With 10 lines out, a run of 3, a single line, a run of 4 and another single line leave lines
    // at 12, with 11 noted at the last run's end. The stretch holds 3 + 1 + 4 = 8, so the result
    // is 10 + 8 + (12 - 11) = 19.
    pipe.lines = pipe.lines_before_uncounted + within + (pipe.lines - pipe.lines_at_uncounted_end);
    pipe.uncounted_from = nullptr;
}

void before_reader_moves(void* context) {
    LinePipe& pipe = *static_cast<LinePipe*>(context);
    // Counting needs the bytes still in the current buffer, so it cannot wait until after the
    // move.
    count_run_lines(pipe);
    release_other_buffer(pipe.output);
}

}  // namespace

void open_line_pipe(LinePipe& pipe, ByteReader input, ByteWriter output) {
    pipe.reader = make_line_reader(input, block_size);
    start_line_output(pipe.output, output, block_size);
    // Set once make_line_reader has filled the reader, as that assignment replaces the whole of
    // it. The context is the pipe's own address.
    pipe.reader.before_refill = before_reader_moves;
    pipe.reader.refill_context = &pipe;
    read_ahead_with(pipe.reader, pipe.background);
}

// The reader gives its end or its failure again when asked again.
bool next_line(LinePipe& pipe, Line& line) {
    // Status is left alone here; close_line_pipe learns of the failure from the output.
    if (pipe.output.failed) return false;
    pipe.status = read_line(pipe.reader, line);
    if (pipe.status != LineStatus::line) return false;
    ++pipe.lines;
    // Runs set started too, so a line that follows an opening run is not the first.
    pipe.first_line = !pipe.started;
    pipe.started = true;
    return true;
}

namespace {

void leave_run_uncounted(LinePipe& pipe, const Line& run) {
    pipe.started = true;
    // A later run moves just the end of the stretch; its start and the count before it stay those
    // of the first run.
    if (pipe.uncounted_from == nullptr) {
        pipe.uncounted_from = run.text;
        pipe.lines_before_uncounted = pipe.lines;
    }
    pipe.uncounted_to = run.text + run.length;
    pipe.lines_at_uncounted_end = pipe.lines;
}

}  // namespace

bool next_unmarked_lines(LinePipe& pipe, const LineMarks& marks, Line& run) {
    if (pipe.output.failed || !read_unmarked_lines(pipe.reader, marks, run)) return false;
    leave_run_uncounted(pipe, run);
    return true;
}

bool read_ahead(LinePipe& pipe, ReadAhead& ahead) {
    LineReader& reader = pipe.reader;
    // Two bytes must stand before begin, and at least one between begin and limit: begin 100 and
    // end 101 would put limit at 100, with nothing to look through.
    if (pipe.output.failed || reader.begin < 2 || reader.end - reader.begin < 2) return false;
    ahead = ReadAhead{reader.buffers[reader.current].bytes.get(), reader.begin, reader.end - 1};
    return true;
}

namespace {

Line take_run(LinePipe& pipe, const ReadAhead& ahead, std::size_t end) {
    pipe.started = true;
    // Moving begin is what hands the bytes out: the next read starts at end, and ahead no longer
    // matches the reader.
    pipe.reader.begin = end;
    pipe.reader.scanned = 0;
    return Line{ahead.data + ahead.begin, end - ahead.begin, LineEnd::none};
}

}  // namespace

Line hand_out_run(LinePipe& pipe, const ReadAhead& ahead, std::size_t end) {
    Line run = take_run(pipe, ahead, end);
    leave_run_uncounted(pipe, run);
    return run;
}

Line hand_out_lines(LinePipe& pipe, const ReadAhead& ahead, std::size_t end, long lines) {
    // An earlier uncounted run is not disturbed: these lines lie after its end, and the later
    // count adds them as the difference.
    pipe.lines += lines;
    return take_run(pipe, ahead, end);
}

long line_number(LinePipe& pipe) {
    count_run_lines(pipe);
    return pipe.lines;
}

PassStatus close_line_pipe(LinePipe& pipe) {
    end_read_ahead(pipe.reader);
    if (!finish_line_output(pipe.output)) return PassStatus::write_failed;
    // A pass that stopped before the end of the input counts as finished too, since its status is
    // still that of a line.
    if (pipe.status != LineStatus::failed) return PassStatus::finished;
    return pipe.reader.fault == LineFault::too_long ? PassStatus::line_too_long : PassStatus::read_failed;
}
