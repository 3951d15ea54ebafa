#include "bytes/line_output.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const line_end_bytes[] = {"", "\n", "\r\n", "\r"};

// After the first failure nothing more is written.
void send(LineOutput& out, const char* bytes, std::size_t size) {
    if (!out.failed) out.failed = !out.sink.write(out.sink.context, bytes, size);
}

void flush_block(LineOutput& out) {
    if (out.used > 0) send(out, out.data.bytes.get(), out.used);
    out.used = 0;
}

void put_bytes(LineOutput& out, const char* bytes, std::size_t size) {
    if (out.used + size > out.data.size) flush_block(out);
    if (size > out.data.size) return send(out, bytes, size);
    std::memcpy(out.data.bytes.get() + out.used, bytes, size);
    out.used += size;
}

// A large span goes out from where it stands: lent to a writer that can take it so.
void send_span(LineOutput& out) {
    flush_block(out);
    if (out.sink.lend == nullptr) return send(out, out.span, out.span_size);
    if (!out.failed) out.failed = !out.sink.lend(out.sink.context, out.span, out.span_size, out.lent_here);
}

void write_span(LineOutput& out) {
    if (out.span_size == 0) return;
    if (out.span_size > out.data.size / 4) send_span(out);
    else put_bytes(out, out.span, out.span_size);
    out.span_size = 0;
}

// Waits after a failure too: the bytes may still be in the writer's hands.
void wait_for_lent_bytes(LineOutput& out, std::uint64_t ticket) {
    if (ticket != 0 && !out.sink.wait_returned(out.sink.context, ticket)) out.failed = true;
}

void put_line_end(LineOutput& out, LineEnd end) {
    put_bytes(out, line_end_bytes[static_cast<int>(end)], line_end_size(end));
}

}  // namespace

void start_line_output(LineOutput& out, ByteWriter sink, std::size_t block_size) {
    out.sink = sink;
    resize_buffer(out.data, block_size, 0);
}

void put_line_apart(LineOutput& out, const Line& line, LineEnd end) {
    if (line.end != end) return put_text_line(out, line.text, line.length, end);
    std::size_t size = line.length + line_end_size(end);
    write_span(out);
    out.span = line.text;
    out.span_size = size;
}

void put_text_line(LineOutput& out, const char* text, std::size_t length, LineEnd end) {
    write_span(out);
    put_bytes(out, text, length);
    put_line_end(out, end);
}

void release_other_buffer(LineOutput& out) {
    write_span(out);
    wait_for_lent_bytes(out, out.lent_there);
    out.lent_there = out.lent_here;
    out.lent_here = 0;
}

bool finish_line_output(LineOutput& out) {
    write_span(out);
    flush_block(out);
    // The reader's buffers go with it: what was lent from them must be written first.
    wait_for_lent_bytes(out, std::max(out.lent_here, out.lent_there));
    return !out.failed;
}
