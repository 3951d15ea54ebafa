#include "retime/webvtt_rules.h"

#include <cstring>

#include "retime/cue_lines.h"

namespace {

struct WebvttRules {
    bool past_signature = false;  // the first line, "WEBVTT" and what follows it, is never a cue's
    TimeValue cue_start = 0;      // as read: the timestamps in the cue's text take the shift of this start
    bool in_cue = false;          // the lines after a timing line that was read, up to a blank line
};

// What the format's parser skips around the arrow: a space, a tab or a form feed.
bool is_webvtt_blank(char c) {
    return c == ' ' || c == '\t' || c == '\f';
}

std::size_t skip_webvtt_blanks(const Line& line, std::size_t at) {
    while (at < line.length && is_webvtt_blank(line.text[at])) ++at;
    return at;
}

// As the format's parser reads a timing line: blanks, a timestamp, blanks, the
// arrow, blanks, a timestamp, and all the rest the cue's settings, whatever it holds.
bool read_webvtt_timing(const Line& line, TimingLine& split, CueTime& start, CueTime& end) {
    split.start_at = skip_webvtt_blanks(line, 0);
    split.start_length = read_webvtt_time(line.text + split.start_at, line.length - split.start_at, start);
    if (split.start_length == 0) return false;
    std::size_t at = skip_webvtt_blanks(line, split.start_at + split.start_length);
    if (line.length - at < 3 || std::memcmp(line.text + at, "-->", 3) != 0) return false;
    split.end_at = skip_webvtt_blanks(line, at + 3);
    split.end_length = read_webvtt_time(line.text + split.end_at, line.length - split.end_at, end);
    return split.end_length > 0;
}

// Cue text: "<" time ">" anywhere in it is a timestamp of the cue, moved as the cue was.
void put_cue_text_line(WebvttRules& rules, Pass& pass, const Line& line) {
    const char* text = line.text;
    const char* end = text + line.length;
    LineEdit edit = start_line_edit(pass, line);
    for (const char* open = text; (open = static_cast<const char*>(std::memchr(open, '<', static_cast<std::size_t>(end - open)))); ++open) {
        const char* close = open + 1;
        while (close < end && ((*close >= '0' && *close <= '9') || *close == ':' || *close == '.')) ++close;
        CueTime time;
        std::size_t at = static_cast<std::size_t>(open + 1 - text), length = static_cast<std::size_t>(close - open - 1);
        if (close == end || *close != '>' || length == 0 || read_webvtt_time(open + 1, length, time) != length) continue;
        time.value = retime_inner_time(pass.rule, rules.cue_start, time.value, largest_cue_time, millisecond_unit);
        write_cue_time(room_in_line(edit, at, length, cue_time_length(time)), time);
        open = close;
    }
    put_edited_line(pass, edit, line.end);
}

void handle_line(WebvttRules& rules, Pass& pass, const Line& line) {
    if (!rules.past_signature) {
        rules.past_signature = true;
        return put_line(pass, line, line.end);
    }
    TimingLine split;
    CueTime start, end;
    // Only a line holding the arrow can be a timing line: most lines need no closer look.
    if (holds_arrow(line.text, line.length, false)) {
        if (read_webvtt_timing(line, split, start, end)) {
            rules.cue_start = start.value;
            rules.in_cue = true;
            return put_timing_line(pass, line, split, start, end);
        }
        // The cue is not read, so nor are the times in its text.
        note_untimed(pass);
        rules.in_cue = false;
    } else if (line.length == 0) {
        rules.in_cue = false;
    } else if (rules.in_cue) {
        return put_cue_text_line(rules, pass, line);
    }
    put_line(pass, line, line.end);
}

// In a cue, only a line with the arrow, a '<' that may open a timestamp or the
// empty line that ends the cue can matter. Between cues come one or two lines,
// mostly: no run worth a scan.
const LineMarks inside_cue{true, false, true, true};

const LineMarks* marks_of(WebvttRules& rules) {
    return rules.in_cue ? &inside_cue : nullptr;
}

}  // namespace

PassReport webvtt_pass(const PassJob& job) {
    WebvttRules rules;
    return run_marked_pass(job, rules);
}
