/*
 * Copies a script line by line, ending each line it keeps in CR LF and moving event times by the
 * rule. Control goes by phase: header lines are copied until an events section opens, the line
 * right after that is taken whatever it holds, and later lines are events until the next section
 * line. Possible events go to retime_event_line, which either writes the new times over the old
 * ones or builds a new line in the buffer that PassState keeps for the whole pass.
 */
#include "retime/script_pass.h"

#include <cstring>

#include "bytes/line_pipe.h"
#include "retime/event_times.h"

namespace {

const std::size_t time_fields_length = 2 * time_code_length + 1;  // start, one separator, end

enum class Phase { header, format_line, events };

// A section line may stand between blanks; the renderers read it so.
Line without_blanks(const Line& line) {
    Line inner = line;
    while (inner.length > 0 && is_blank(inner.text[0])) ++inner.text, --inner.length;
    while (inner.length > 0 && is_blank(inner.text[inner.length - 1])) --inner.length;
    return inner;
}

bool is_events_section_line(const Line& line) {
    static const char name[] = "[events]";
    Line inner = without_blanks(line);
    // sizeof counts the closing zero too, so the length wanted is 8. "[Events] " fits once its
    // blank is dropped, while "[Events]x" has 9 characters and fails here.
    if (inner.length != sizeof name - 1) return false;
    for (std::size_t i = 0; i < inner.length; ++i) {
        char c = inner.text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

bool is_section_line(const Line& line) {
    if (line.length == 0 || (line.text[0] != '[' && !is_blank(line.text[0]))) return false;  // most lines, at one look
    Line inner = without_blanks(line);
    // The length test comes first because a line of nothing but blanks is empty by now and must
    // not be indexed; it also keeps a lone bracket from serving as both ends.
    return inner.length >= 2 && inner.text[0] == '[' && inner.text[inner.length - 1] == ']';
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
    LineBuffer rebuilt;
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
    switch (retime_event_line(line.text, line.length, state.rule, state.report, state.rebuilt)) {
        case EventLineChange::rebuilt:
            return put_text_line(out, state.rebuilt.text.data(), state.rebuilt.length, LineEnd::crlf);
        case EventLineChange::untimed:
            // Format lines and ';' notes come back untimed as well, but they are no events, so
            // they are copied without being counted.
            if (is_event_line(line)) note_untimed_line(state.report, state.pipe->line_number);
            break;
        case EventLineChange::in_place: break;
    }
    put_line(out, line, LineEnd::crlf);
}

void handle_line(PassState& state, LineOutput& out, const Line& line) {
    if (state.phase == Phase::header) return handle_header_line(state, out, line);
    // Tested ahead of the other phases' rules, so a section line right after "[Events]" ends the
    // events too. handle_header_line then looks at the same line and opens them again if it names
    // another events section.
    if (is_section_line(line)) {
        state.phase = Phase::header;
        return handle_header_line(state, out, line);
    }
    // This line goes out even when empty, as the test that drops empty lines comes after it. It is
    // tried for times as well, so an event standing here without a Format line before it is still
    // moved.
    if (state.phase == Phase::format_line) {
        state.phase = Phase::events;
        return handle_timed_line(state, out, line);
    }
    if (line.length == 0) return;
    handle_timed_line(state, out, line);
}


// Where an event's two fields lie, what they hold and how far they may go.
struct EventFields {
    char* start_text;
    const char* start_stop;  // the comma after the Start
    const char* end_text;
    const char* end_stop;  // the comma after the End, or the end of the line
    TimeField start;
    TimeField end;
    EventTimes tops;
    bool in_place;  // both in the ten-character form: written back where they stand
};

// Both fields in the ten-character form, each a whole field: the common case.
bool read_fixed_fields(char* start_text, std::size_t rest, EventFields& fields) {
    if (rest < time_fields_length || start_text[time_code_length] != ',') return false;
    // After the 21 characters of both fields and their comma, only a comma or the end of the line
    // will do: 0:00:02.00X is refused, not cut short.
    if (rest > time_fields_length && start_text[time_fields_length] != ',') return false;
    char* end_text = start_text + time_code_length + 1;
    if (!read_fixed_time_field(start_text, fields.start.value) || !read_fixed_time_field(end_text, fields.end.value)) {
        return false;
    }
    fields.start_text = start_text;
    fields.end_text = end_text;
    fields.tops = EventTimes{largest_time_value, largest_time_value};
    fields.in_place = true;
    return true;
}

// Fields of any width, each kept within what its own hour digits hold.
bool read_any_fields(char* start_text, const char* line_end, EventFields& fields) {
    const char* start_stop = static_cast<const char*>(std::memchr(start_text, ',', line_end - start_text));
    if (start_stop == nullptr) return false;
    const char* end_text = start_stop + 1;
    const char* end_stop = static_cast<const char*>(std::memchr(end_text, ',', line_end - end_text));
    // An End that is the last field leaves a tail of no bytes for rebuild_line to copy.
    if (end_stop == nullptr) end_stop = line_end;
    if (!read_time_field(start_text, start_stop - start_text, fields.start) ||
        !read_time_field(end_text, end_stop - end_text, fields.end)) {
        return false;
    }
    fields.start_text = start_text;
    fields.start_stop = start_stop;
    fields.end_text = end_text;
    fields.end_stop = end_stop;
    // One hour digit stops at 9:59:59.99 and two at 99:59:59.99, so a moved time fits the digits
    // its field had.
    fields.tops = EventTimes{largest_time_with_hour_digits(fields.start.hour_digits),
                             largest_time_with_hour_digits(fields.end.hour_digits)};
    fields.in_place = false;
    return true;
}

// The line anew, each field written back with its own hour digits, so its length may change.
void rebuild_line(const char* line, const char* line_end, const EventFields& fields, EventTimes times,
                  LineBuffer& rebuilt) {
    std::size_t head = fields.start_text - line;
    std::size_t tail = line_end - fields.end_stop;
    // Each field takes its hour digits and 9 more for :mm:ss.cc, and the comma between takes 1. A
    // Start of 0:0:1.5 thus grows from 7 characters to 1 + 9 = 10.
    rebuilt.length = head + fields.start.hour_digits + 9 + 1 + fields.end.hour_digits + 9 + tail;
    // The buffer only grows. The line's end is told by rebuilt.length, not text.size(), since
    // bytes of a longer earlier line may follow it.
    if (rebuilt.text.size() < rebuilt.length) rebuilt.text.resize(rebuilt.length);
    char* out = rebuilt.text.data();
    std::memcpy(out, line, head);
    out += head;
    out += write_time_field(out, times.start, fields.start.hour_digits);
    *out++ = ',';
    out += write_time_field(out, times.end, fields.end.hour_digits);
    std::memcpy(out, fields.end_stop, tail);
}

}  // namespace

EventLineChange retime_event_line(char* line, std::size_t length, ShiftRule rule, PassReport& report,
                                  LineBuffer& rebuilt) {
    char* comma = static_cast<char*>(std::memchr(line, ',', length));
    if (comma == nullptr) return EventLineChange::untimed;
    char* start_text = comma + 1;
    const char* line_end = line + length;
    EventFields fields;
    // The fixed reader leaves the two stops unset, so what it read may only be written back in
    // place; rebuild_line needs the stops that read_any_fields sets.
    if (!read_fixed_fields(start_text, line_end - start_text, fields) && !read_any_fields(start_text, line_end, fields)) {
        return EventLineChange::untimed;
    }
    EventTimes times =
        retime_event(rule, EventTimes{fields.start.value, fields.end.value}, fields.tops, hundredth_unit, report);
    if (!fields.in_place) {
        rebuild_line(line, line_end, fields, times, rebuilt);
        return EventLineChange::rebuilt;
    }
    write_time_code(fields.start_text, times.start);
    // The cast drops a const that only EventFields added: end_text points into the line this
    // function was given as writable.
    write_time_code(const_cast<char*>(fields.end_text), times.end);
    return EventLineChange::in_place;
}

PassReport rewrite_script(ByteReader input, ByteWriter output, ShiftRule rule) {
    LinePipe pipe;
    open_line_pipe(pipe, input, output);
    PassState state;
    state.rule = rule;
    state.pipe = &pipe;
    Line line;
    while (next_line(pipe, line)) handle_line(state, pipe.output, line);
    // The status comes from closing the pipe, so the report is complete only after this.
    state.report.status = close_line_pipe(pipe);
    return state.report;
}
