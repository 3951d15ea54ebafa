#include "bytes/line_pipe.h"

namespace {

const std::size_t block_size = 512 * 1024;

void before_reader_moves(void* context) {
    release_other_buffer(*static_cast<LineOutput*>(context));
}

}  // namespace

void open_line_pipe(LinePipe& pipe, ByteReader input, ByteWriter output) {
    pipe.reader = make_line_reader(input, block_size);
    start_line_output(pipe.output, output, block_size);
    pipe.reader.before_refill = before_reader_moves;
    pipe.reader.refill_context = &pipe.output;
}

// The reader gives its end or its failure again when asked again.
bool next_line(LinePipe& pipe, Line& line) {
    if (pipe.output.failed) return false;
    pipe.status = read_line(pipe.reader, line);
    if (pipe.status != LineStatus::line) return false;
    ++pipe.line_number;
    return true;
}

bool next_unmarked_lines(LinePipe& pipe, const LineMarks& marks, Line& run) {
    long lines = 0;
    if (pipe.output.failed || !read_unmarked_lines(pipe.reader, marks, run, lines)) return false;
    pipe.line_number += lines;
    return true;
}

PassStatus close_line_pipe(LinePipe& pipe) {
    if (!finish_line_output(pipe.output)) return PassStatus::write_failed;
    return pipe.status == LineStatus::failed ? PassStatus::read_failed : PassStatus::finished;
}
