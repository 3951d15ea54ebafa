#include "retime/script_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bytes/line_reader.h"

namespace {

const std::size_t block_size = 512 * 1024;
const std::size_t time_fields_length = 2 * time_code_length + 1;  // start, one separator, end

enum class Phase { header, format_line, events };

struct OutputBuffer {
    ByteWriter sink;
    ByteBuffer data;
    std::size_t used = 0;
    bool failed = false;
    // Output that stands as it is in the input buffer (lines that end in CR LF),
    // written from there without a copy.
    const char* span = nullptr;
    std::size_t span_size = 0;
    // The last lending from each of the reader's buffers: the one it reads in,
    // and the other.
    std::uint64_t lent_here = 0;
    std::uint64_t lent_there = 0;
};

// After the first failure nothing more is written.
void send(OutputBuffer& out, const char* bytes, std::size_t size) {
    if (!out.failed) out.failed = !out.sink.write(out.sink.context, bytes, size);
}

void flush_output(OutputBuffer& out) {
    if (out.used > 0) send(out, out.data.bytes.get(), out.used);
    out.used = 0;
}

void put_bytes(OutputBuffer& out, const char* bytes, std::size_t size) {
    if (out.used + size > out.data.size) flush_output(out);
    if (size > out.data.size) return send(out, bytes, size);
    std::memcpy(out.data.bytes.get() + out.used, bytes, size);
    out.used += size;
}

// A large span goes out from where it stands: lent to a writer that can take it so.
void send_span(OutputBuffer& out) {
    flush_output(out);
    if (out.sink.lend == nullptr) return send(out, out.span, out.span_size);
    if (!out.failed) out.failed = !out.sink.lend(out.sink.context, out.span, out.span_size, out.lent_here);
}

void write_span(OutputBuffer& out) {
    if (out.span_size == 0) return;
    if (out.span_size > out.data.size / 4) send_span(out);
    else put_bytes(out, out.span, out.span_size);
    out.span_size = 0;
}

// Waits after a failure too: the bytes may still be in the writer's hands.
void wait_for_lent_bytes(OutputBuffer& out, std::uint64_t ticket) {
    if (ticket != 0 && !out.sink.wait_returned(out.sink.context, ticket)) out.failed = true;
}

// The reader is about to move to its other buffer and write over it.
void write_span_before_refill(void* context) {
    OutputBuffer& out = *static_cast<OutputBuffer*>(context);
    write_span(out);
    wait_for_lent_bytes(out, out.lent_there);
    out.lent_there = out.lent_here;
    out.lent_here = 0;
}

void put_line(OutputBuffer& out, const Line& line) {
    if (line.crlf_follows && out.span + out.span_size == line.text) {
        out.span_size += line.length + 2;
        return;
    }
    write_span(out);
    if (line.crlf_follows) {
        out.span = line.text;
        out.span_size = line.length + 2;
        return;
    }
    put_bytes(out, line.text, line.length);
    put_bytes(out, "\r\n", 2);
}

bool is_events_section_line(const Line& line) {
    static const char name[] = "[events]";
    if (line.length != sizeof name - 1) return false;
    for (std::size_t i = 0; i < line.length; ++i) {
        char c = line.text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

bool is_section_line(const Line& line) {
    return line.length >= 2 && line.text[0] == '[' && line.text[line.length - 1] == ']';
}

bool starts_with(const Line& line, const char* prefix) {
    std::size_t length = std::strlen(prefix);
    return line.length >= length && std::memcmp(line.text, prefix, length) == 0;
}

bool is_event_line(const Line& line) {
    static const char* const kinds[] = {"Dialogue:", "Comment:", "Picture:", "Sound:", "Movie:", "Command:"};
    for (const char* kind : kinds) {
        if (starts_with(line, kind)) return true;
    }
    return false;
}

struct PassState {
    Phase phase = Phase::header;
    ShiftRule rule;
    PassReport report{PassStatus::finished, false, 0};
};

void handle_header_line(PassState& state, OutputBuffer& out, const Line& line) {
    put_line(out, line);
    if (is_events_section_line(line)) {
        state.phase = Phase::format_line;
        state.report.events_found = true;
    }
}

// A line that may hold times: retimed when it does, counted when it should have.
void handle_timed_line(PassState& state, OutputBuffer& out, const Line& line) {
    if (!retime_event_line(line.text, line.length, state.rule) && is_event_line(line)) {
        ++state.report.untimed_event_lines;
    }
    put_line(out, line);
}

void handle_line(PassState& state, OutputBuffer& out, const Line& line) {
    if (state.phase == Phase::header) return handle_header_line(state, out, line);
    if (is_section_line(line)) {
        state.phase = Phase::header;
        return handle_header_line(state, out, line);
    }
    if (state.phase == Phase::format_line) {
        state.phase = Phase::events;
        return handle_timed_line(state, out, line);
    }
    if (line.length == 0) return;
    handle_timed_line(state, out, line);
}

}  // namespace

bool retime_event_line(char* line, std::size_t length, ShiftRule rule) {
    if (length <= time_fields_length) return false;
    char* comma = static_cast<char*>(std::memchr(line, ',', length));
    if (comma == nullptr) return false;
    char* start_text = comma + 1;
    if (static_cast<std::size_t>(line + length - start_text) < time_fields_length) return false;
    char* end_text = start_text + time_code_length + 1;
    TimeValue start, end;
    if (!read_time_code(start_text, start) || !read_time_code(end_text, end)) return false;
    std::int64_t shift = rule.shift_for_start(rule.context, start);
    write_time_code(start_text, clamp_time_value(start + shift));
    write_time_code(end_text, clamp_time_value(end + shift));
    return true;
}

PassReport rewrite_script(ByteReader input, ByteWriter output, ShiftRule rule) {
    OutputBuffer out;
    out.sink = output;
    resize_buffer(out.data, block_size, 0);
    LineReader reader = make_line_reader(input, block_size);
    reader.before_refill = write_span_before_refill;
    reader.refill_context = &out;
    PassState state;
    state.rule = rule;
    Line line;
    LineStatus status = LineStatus::end;
    while (!out.failed && (status = read_line(reader, line)) == LineStatus::line) handle_line(state, out, line);
    write_span(out);
    flush_output(out);
    // The reader's buffers go with it: what was lent from them must be written first.
    wait_for_lent_bytes(out, std::max(out.lent_here, out.lent_there));
    if (out.failed) state.report.status = PassStatus::write_failed;
    else if (status == LineStatus::failed) state.report.status = PassStatus::read_failed;
    return state.report;
}
