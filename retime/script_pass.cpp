#include "retime/script_pass.h"

#include <cstring>

#include "bytes/line_pipe.h"
#include "retime/event_times.h"

namespace {

const std::size_t time_fields_length = 2 * time_code_length + 1;  // start, one separator, end

enum class Phase { header, format_line, events };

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
    PassReport report;
    const LinePipe* pipe;
};

void handle_header_line(PassState& state, LineOutput& out, const Line& line) {
    put_line(out, line, LineEnd::crlf);
    if (is_events_section_line(line)) {
        state.phase = Phase::format_line;
        state.report.events_found = true;
    }
}

// A line that may hold times: retimed when it does, counted when it should have.
void handle_timed_line(PassState& state, LineOutput& out, const Line& line) {
    if (!retime_event_line(line.text, line.length, state.rule, state.report) && is_event_line(line)) {
        note_untimed_line(state.report, state.pipe->line_number);
    }
    put_line(out, line, LineEnd::crlf);
}

void handle_line(PassState& state, LineOutput& out, const Line& line) {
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

bool retime_event_line(char* line, std::size_t length, ShiftRule rule, PassReport& report) {
    if (length <= time_fields_length) return false;
    char* comma = static_cast<char*>(std::memchr(line, ',', length));
    if (comma == nullptr) return false;
    char* start_text = comma + 1;
    if (static_cast<std::size_t>(line + length - start_text) < time_fields_length) return false;
    char* end_text = start_text + time_code_length + 1;
    EventTimes times;
    if (!read_time_code(start_text, times.start) || !read_time_code(end_text, times.end)) return false;
    times = retime_event(rule, times, largest_time_value, hundredth_unit, report);
    write_time_code(start_text, times.start);
    write_time_code(end_text, times.end);
    return true;
}

PassReport rewrite_script(ByteReader input, ByteWriter output, ShiftRule rule) {
    LinePipe pipe;
    open_line_pipe(pipe, input, output);
    PassState state;
    state.rule = rule;
    state.pipe = &pipe;
    Line line;
    while (next_line(pipe, line)) handle_line(state, pipe.output, line);
    state.report.status = close_line_pipe(pipe);
    return state.report;
}
