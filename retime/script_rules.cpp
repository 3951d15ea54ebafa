#include "retime/script_rules.h"

#include <cstring>

#include "retime/blanks.h"
#include "timecode/ssa_time.h"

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

struct ScriptRules {
    Phase phase = Phase::header;
    bool events_seen = false;
};

void handle_header_line(ScriptRules& rules, Pass& pass, const Line& line) {
    put_line(pass, line, LineEnd::crlf);
    if (is_events_section_line(line)) {
        rules.phase = Phase::format_line;
        rules.events_seen = true;
    }
}

// A line that may hold times: retimed when it does, counted when it should have.
void handle_timed_line(Pass& pass, const Line& line) {
    if (put_event_line(pass, line)) return;
    if (is_event_line(line)) note_untimed(pass);
    put_line(pass, line, LineEnd::crlf);
}

void handle_line(ScriptRules& rules, Pass& pass, const Line& line) {
    if (rules.phase == Phase::header) return handle_header_line(rules, pass, line);
    if (is_section_line(line)) {
        rules.phase = Phase::header;
        return handle_header_line(rules, pass, line);
    }
    if (rules.phase == Phase::format_line) {
        rules.phase = Phase::events;
        return handle_timed_line(pass, line);
    }
    if (line.length == 0) return;
    handle_timed_line(pass, line);
}


// Where an event's two fields lie, what they hold and how far they may go.
struct EventFields {
    std::size_t start_at;
    std::size_t start_length;
    std::size_t end_at;
    std::size_t end_length;
    TimeField start;
    TimeField end;
    EventTimes tops;
    bool fixed;  // both in the ten-character form: written back where they stand
};

// Both fields in the ten-character form, each a whole field: the common case.
bool read_fixed_fields(const char* line, std::size_t start_at, std::size_t length, EventFields& fields) {
    const char* start_text = line + start_at;
    std::size_t rest = length - start_at;
    if (rest < time_fields_length || start_text[time_code_length] != ',') return false;
    if (rest > time_fields_length && start_text[time_fields_length] != ',') return false;
    if (!read_fixed_time_field(start_text, fields.start.value) ||
        !read_fixed_time_field(start_text + time_code_length + 1, fields.end.value)) {
        return false;
    }
    fields.start_at = start_at;
    fields.end_at = start_at + time_code_length + 1;
    fields.tops = EventTimes{largest_time_value, largest_time_value};
    fields.fixed = true;
    return true;
}

// Fields of any width, each kept within what its own hour digits hold.
bool read_any_fields(const char* line, std::size_t start_at, std::size_t length, EventFields& fields) {
    const char* line_end = line + length;
    const char* start_text = line + start_at;
    const char* start_stop = static_cast<const char*>(std::memchr(start_text, ',', line_end - start_text));
    if (start_stop == nullptr) return false;
    const char* end_text = start_stop + 1;
    const char* end_stop = static_cast<const char*>(std::memchr(end_text, ',', line_end - end_text));
    if (end_stop == nullptr) end_stop = line_end;
    if (!read_time_field(start_text, start_stop - start_text, fields.start) ||
        !read_time_field(end_text, end_stop - end_text, fields.end)) {
        return false;
    }
    fields.start_at = start_at;
    fields.start_length = static_cast<std::size_t>(start_stop - start_text);
    fields.end_at = static_cast<std::size_t>(end_text - line);
    fields.end_length = static_cast<std::size_t>(end_stop - end_text);
    fields.tops = EventTimes{largest_time_with_hour_digits(fields.start.hour_digits),
                             largest_time_with_hour_digits(fields.end.hour_digits)};
    fields.fixed = false;
    return true;
}

}  // namespace

bool put_event_line(Pass& pass, const Line& line) {
    const char* comma = static_cast<const char*>(std::memchr(line.text, ',', line.length));
    if (comma == nullptr) return false;
    std::size_t start_at = static_cast<std::size_t>(comma + 1 - line.text);
    EventFields fields;
    if (!read_fixed_fields(line.text, start_at, line.length, fields) &&
        !read_any_fields(line.text, start_at, line.length, fields)) {
        return false;
    }
    EventTimes times = move_event(pass, EventTimes{fields.start.value, fields.end.value}, fields.tops, hundredth_unit);
    if (fields.fixed) {
        write_time_code(line.text + fields.start_at, times.start);
        write_time_code(line.text + fields.end_at, times.end);
        put_line(pass, line, LineEnd::crlf);
        return true;
    }
    // Each field written back with its own hour digits, so its length may change.
    LineEdit edit = start_line_edit(pass, line);
    int start_digits = fields.start.hour_digits, end_digits = fields.end.hour_digits;
    write_time_field(room_in_line(edit, fields.start_at, fields.start_length, start_digits + 9), times.start, start_digits);
    write_time_field(room_in_line(edit, fields.end_at, fields.end_length, end_digits + 9), times.end, end_digits);
    put_edited_line(pass, edit, LineEnd::crlf);
    return true;
}

PassReport script_pass(const PassJob& job) {
    ScriptRules rules;
    PassReport report = run_pass(job, rules);
    report.no_events_section = !rules.events_seen;
    return report;
}
