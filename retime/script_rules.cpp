#include "retime/script_rules.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "bytes/stop_byte_scan.h"
#include "bytes/text_encoding.h"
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

// The text is the lowercase ASCII name in any case.
bool is_name_in_any_case(const char* text, std::size_t length, const char* name) {
    if (length != std::strlen(name)) return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

bool is_events_section_line(const Line& line) {
    Line inner = without_blanks(line);
    return is_name_in_any_case(inner.text, inner.length, "[events]");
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
    EventFormat format = fixed_event_format;  // the events section's
};

void handle_header_line(ScriptRules& rules, Pass& pass, const Line& line) {
    put_line(pass, line, LineEnd::crlf);
    if (is_events_section_line(line)) {
        rules.phase = Phase::format_line;
        rules.events_seen = true;
        rules.format = fixed_event_format;
    }
}

// A line that may hold times: retimed when it does, counted when it should have.
// A Format line holds none; it tells where the times of the lines after it are.
void handle_timed_line(ScriptRules& rules, Pass& pass, const Line& line) {
    if (put_event_line(pass, line, rules.format)) return;
    if (is_event_line(line)) {
        note_untimed(pass);
    } else if (starts_with(line, "Format:") && !read_event_format(line, rules.format)) {
        rules.format = fixed_event_format;
    }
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
        return handle_timed_line(rules, pass, line);
    }
    if (line.length == 0) return;
    handle_timed_line(rules, pass, line);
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
    return true;
}

// Where a field begins and how long it is.
struct FieldSpan {
    std::size_t at;
    std::size_t length;
};

// Field 0 begins after the kind's ':' and blanks, when that ':' comes before the first
// comma; field n after the nth comma. Each ends at the next comma or the line's end.
bool find_field(const Line& line, int index, FieldSpan& span) {
    const char* text = line.text;
    const char* line_end = text + line.length;
    const char* comma = static_cast<const char*>(std::memchr(text, ',', line.length));
    const char* at;
    if (index == 0) {
        const char* colon = static_cast<const char*>(std::memchr(text, ':', line.length));
        if (colon == nullptr || (comma != nullptr && colon > comma)) return false;
        for (at = colon + 1; at != line_end && is_blank(*at); ++at) {
        }
    } else {
        for (int i = 1; comma != nullptr && i < index; ++i) {
            comma = static_cast<const char*>(std::memchr(comma + 1, ',', static_cast<std::size_t>(line_end - comma - 1)));
        }
        if (comma == nullptr) return false;
        at = comma + 1;
        comma = static_cast<const char*>(std::memchr(at, ',', static_cast<std::size_t>(line_end - at)));
    }
    const char* stop = comma != nullptr ? comma : line_end;
    span = FieldSpan{static_cast<std::size_t>(at - text), static_cast<std::size_t>(stop - at)};
    return true;
}

// Fields of any width, each kept within what its own hour digits hold.
bool read_any_fields(const Line& line, EventFormat format, EventFields& fields) {
    FieldSpan start, end;
    if (!find_field(line, format.start, start) || !find_field(line, format.end, end) ||
        !read_time_field(line.text + start.at, start.length, fields.start) ||
        !read_time_field(line.text + end.at, end.length, fields.end)) {
        return false;
    }
    fields.start_at = start.at;
    fields.start_length = start.length;
    fields.end_at = end.at;
    fields.end_length = end.length;
    fields.tops = EventTimes{largest_time_with_hour_digits(fields.start.hour_digits),
                             largest_time_with_hour_digits(fields.end.hour_digits)};
    return true;
}

// Both fields written back with their own hour digits, so the line's length may change;
// the edit goes left to right, whichever field comes first.
void put_any_fields(Pass& pass, const Line& line, const EventFields& fields, EventTimes times) {
    struct Field {
        std::size_t at, length;
        TimeValue value;
        int hour_digits;
    };
    Field first{fields.start_at, fields.start_length, times.start, fields.start.hour_digits};
    Field second{fields.end_at, fields.end_length, times.end, fields.end.hour_digits};
    if (second.at < first.at) std::swap(first, second);
    LineEdit edit = start_line_edit(pass, line);
    for (const Field& field : {first, second}) {
        char* out = room_in_line(edit, field.at, field.length, static_cast<std::size_t>(field.hour_digits) + 9);
        write_time_field(out, field.value, field.hour_digits);
    }
    put_edited_line(pass, edit, LineEnd::crlf);
}

// Any case, blanks around it dropped: how the names of a Format line compare.
bool is_field_name(const char* text, std::size_t length, const char* name) {
    while (length > 0 && is_blank(*text)) ++text, --length;
    while (length > 0 && is_blank(text[length - 1])) --length;
    return is_name_in_any_case(text, length, name);
}

}  // namespace

bool read_event_format(const Line& line, EventFormat& format) {
    static const char prefix[] = "Format:";
    const std::size_t prefix_length = sizeof prefix - 1;
    if (line.length < prefix_length || std::memcmp(line.text, prefix, prefix_length) != 0) return false;
    EventFormat found{-1, -1};
    const char* at = line.text + prefix_length;
    const char* line_end = line.text + line.length;
    for (int index = 0;; ++index) {
        const char* comma = static_cast<const char*>(std::memchr(at, ',', static_cast<std::size_t>(line_end - at)));
        const char* stop = comma != nullptr ? comma : line_end;
        std::size_t length = static_cast<std::size_t>(stop - at);
        if (found.start < 0 && is_field_name(at, length, "start")) found.start = index;
        if (found.end < 0 && is_field_name(at, length, "end")) found.end = index;
        if (comma == nullptr) break;
        at = comma + 1;
    }
    if (found.start < 0 || found.end < 0) return false;
    format = found;
    return true;
}

namespace {

bool at_fixed_places(EventFormat format) {
    return format.start == fixed_event_format.start && format.end == fixed_event_format.end;
}

// Both times in the ten-character form at the usual places, the fields after
// the first comma, moved where they stand: nearly every event line. False, and
// nothing moved, when they are not so.
bool move_fixed_fields(Pass& pass, char* text, std::size_t length) {
    const char* comma = static_cast<const char*>(std::memchr(text, ',', length));
    EventFields fields;
    if (comma == nullptr || !read_fixed_fields(text, static_cast<std::size_t>(comma + 1 - text), length, fields)) {
        return false;
    }
    EventTimes times = move_event(pass, EventTimes{fields.start.value, fields.end.value}, fields.tops, hundredth_unit);
    write_time_code(text + fields.start_at, times.start);
    write_time_code(text + fields.end_at, times.end);
    return true;
}

}  // namespace

bool put_event_line(Pass& pass, const Line& line, EventFormat format) {
    if (at_fixed_places(format) && move_fixed_fields(pass, line.text, line.length)) {
        put_line(pass, line, LineEnd::crlf);
        return true;
    }
    EventFields fields;
    if (!read_any_fields(line, format, fields)) return false;
    EventTimes times = move_event(pass, EventTimes{fields.start.value, fields.end.value}, fields.tops, hundredth_unit);
    put_any_fields(pass, line, fields, times);
    return true;
}

namespace {

// The rules see every line of a listing pass.
const LineMarks* marks_of(ScriptRules&) {
    return nullptr;
}

// Most of a script: its events' CR LF lines with both times in the ten-character
// form at the usual places, moved where they stand and handed on as one run, up
// to the first line that needs handle_line or is not read whole.
void put_usual_events(ScriptRules& rules, Pass& pass) {
    ReadAhead ahead;
    if (rules.phase != Phase::events || !at_fixed_places(rules.format) || !read_ahead(pass.pipe, ahead)) return;
    char* data = ahead.data;
    std::size_t at = ahead.begin;
    long lines = 0;
    for (;; ++lines) {
        std::size_t end = find_stop_byte(data, at, ahead.limit);
        // Empty lines go, section lines change the phase, other line ends become CR LF.
        if (end == ahead.limit || data[end] != '\r' || data[end + 1] != '\n' || end == at || data[at] == '[' ||
            is_blank(data[at])) {
            break;
        }
        if (!move_fixed_fields(pass, data + at, end - at)) break;
        at = end + 2;
    }
    if (lines > 0) put_line(pass, hand_out_lines(pass.pipe, ahead, at, lines), LineEnd::none);
}

}  // namespace

bool is_script_lead(const LeadLines& lead, std::size_t first) {
    return any_whole_line(lead, first, is_section_line);
}

PassReport script_pass(const PassJob& job) {
    ScriptRules rules;
    PassReport report = run_pass(job, rules);
    report.no_events_section = !rules.events_seen;
    return report;
}

bool has_events_section(ByteReader text) {
    LineReader reader = make_line_reader(text, 64 * 1024);
    Line line;
    // The first line is read past a byte order mark, as the pass reads it.
    for (bool first = true; read_line(reader, line) == LineStatus::line; first = false) {
        if (is_events_section_line(first ? line_past_mark(line) : line)) return true;
    }
    return reader.failed;
}
