#include "retime/webvtt_rules.h"

#include <cstring>

#include "bytes/mark_scan.h"
#include "bytes/stop_byte_scan.h"
#include "retime/blanks.h"
#include "retime/cue_lines.h"

namespace {

struct WebvttRules {
    bool past_signature = false;  // the first line, "WEBVTT" and what follows it, is never a cue's
    CueState cue;
    CueShares shares;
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
    if (!is_arrow_at(line.text, line.length, at, false)) return false;
    split.end_at = skip_webvtt_blanks(line, at + 3);
    split.end_length = read_webvtt_time(line.text + split.end_at, line.length - split.end_at, end);
    return split.end_length > 0;
}

// "<" time ">" in cue text, the '<' at open and the line ending at end: the
// timestamp's length, 0 when it is none.
std::size_t inner_timestamp_at(const char* text, std::size_t open, std::size_t end, CueTime& time) {
    std::size_t close = open + 1;
    while (close < end && (is_digit(text[close]) || text[close] == ':' || text[close] == '.')) ++close;
    std::size_t length = close - open - 1;
    if (close == end || text[close] != '>' || length == 0 || read_webvtt_time(text + open + 1, length, time) != length) return 0;
    return length;
}

// Cue text: "<" time ">" anywhere in it is a timestamp of the cue, moved as the cue was.
void put_cue_text_line(WebvttRules& rules, Pass& pass, const Line& line) {
    const char* text = line.text;
    LineEdit edit = start_line_edit(pass, line);
    for (const char* open = text; (open = static_cast<const char*>(std::memchr(open, '<', line.length - static_cast<std::size_t>(open - text)))); ++open) {
        CueTime time;
        std::size_t at = static_cast<std::size_t>(open - text), length = inner_timestamp_at(text, at, line.length, time);
        if (length == 0) continue;
        time.value = retime_inner_time(pass.rule, rules.cue.cue_start, time.value, largest_cue_time, millisecond_unit);
        write_cue_time(room_in_line(edit, at + 1, length, cue_time_length(time)), time);
        open += length + 1;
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
            rules.cue.cue_start = start.value;
            rules.cue.in_cue = true;
            return put_timing_line(pass, line, split, start, end);
        }
        // The cue is not read, so nor are the times in its text.
        note_untimed(pass);
        rules.cue.in_cue = false;
    } else if (line.length == 0) {
        rules.cue.in_cue = false;
    } else if (rules.cue.in_cue) {
        return put_cue_text_line(rules, pass, line);
    }
    put_line(pass, line, line.end);
}

// In a cue, only a line with the arrow, a '<' that may open a timestamp or the
// empty line that ends the cue can matter; between cues, only a line with the arrow.
const LineMarks inside_cue{true, false, true, true};
const LineMarks between_cues{true, false, false, false};

// Between cues most lines are an identifier or a block's: the line rules may as well see them.
const LineMarks* marks_of(WebvttRules& rules) {
    return rules.cue.in_cue ? &inside_cue : nullptr;
}

// The usual timing line "hh:mm:ss.mmm --> hh:mm:ss.mmm", then its settings or
// its end, read where the arrow's '>' at mark, its 16th byte, finds it from at
// on. Its start, or 0 when it is not one.
std::size_t usual_timing_line_at(const char* data, std::size_t at, std::size_t mark, std::size_t limit, TimeValue& start,
                                 TimeValue& end) {
    std::size_t start_at = usual_timing_start(data, at, mark, limit);
    const char* text = data + start_at;
    if (start_at == 0 || is_digit(text[usual_timing_length]) || !read_usual_timing_times(text, true, start, end)) return 0;
    return start_at;
}

// A timestamp of the cue's text as it was before it was moved where it stands.
struct InnerTime {
    char* at;
    char was[usual_time_length];
};

// The most timestamps a line of karaoke holds that are moved where they stand.
const int most_inner_times = 64;

// The timestamps of a cue's text line ending at end, from the places of its
// '<' before a digit on, as put_cue_text_line finds them, when each is usual
// and stays so once moved: then moved where they stand. False, and the line as
// it was, when one is not. Each is moved as it is read, in one loop, and put
// back when a later one is not usual, which hardly comes.
bool move_usual_inner_times(const CueState& cue, ShiftRule& rule, char* data, const std::size_t* places, int count,
                            std::size_t end) {
    InnerTime times[most_inner_times];
    int moved_count = 0;
    std::int64_t shift = inner_time_shift(rule, cue.cue_start, millisecond_unit);
    std::size_t next = 0;  // where the text goes on past the last timestamp
    int i = 0;
    for (; i < count; ++i) {
        std::size_t open = places[i];
        if (open < next) continue;
        CueTime time;
        const std::size_t close = 1 + usual_time_length;
        char* text = data + open + 1;
        if (end - open > close && data[open + close] == '>' && read_usual_webvtt_time(text, time)) {
            TimeValue moved = moved_inner_time(rule, shift, time.value, largest_cue_time, millisecond_unit);
            if (moved >= usual_cue_time_top) break;
            InnerTime& kept = times[moved_count++];
            kept.at = text;
            std::memcpy(kept.was, text, usual_time_length);
            rewrite_usual_cue_time(text, moved);
            next = open + close + 1;
            continue;
        }
        if (inner_timestamp_at(data, open, end, time) != 0) break;  // of another form: the line is rebuilt
    }
    if (i == count) return true;
    while (moved_count > 0) {
        const InnerTime& kept = times[--moved_count];
        std::memcpy(kept.at, kept.was, usual_time_length);
    }
    return false;
}

// Cues whose timing lines and timestamps are usual, moved where they stand,
// and the lines between them, which go on unseen (MoveUsualCues).
std::size_t move_usual_cues(CueState& cue, ShiftRule& rule, PassReport& report, char* data, std::size_t from,
                            std::size_t limit) {
    std::size_t at = from, mark;
    CueTextMarks text{limit, limit};
    bool looked = false;  // text holds the marks of the cue's text from at on
    for (;;) {
        if (cue.in_cue) {
            if (!looked) text = find_cue_text_marks(data, at, limit);
            mark = text.mark;
            if (mark < limit && is_line_end_byte(data[mark])) {  // the empty line that ends the cue
                cue.in_cue = false;
                at = after_line_end(data, mark);
                mark = text.arrow;
            }
        } else {
            mark = find_mark(data, at, limit, between_cues);
        }
        looked = false;
        if (mark == limit || data[mark] == end_of_text) break;
        std::size_t line_end;
        if (data[mark] == '<') {
            std::size_t places[most_inner_times];
            CueLineMarks line = find_cue_line_marks(data, mark, limit, places, most_inner_times);
            line_end = line.end;
            if (line_end == limit || data[line_end] == end_of_text) break;
            // A line with the arrow after its timestamp is a timing line gone wrong: handle_line's;
            // one of more timestamps than a line of karaoke holds goes there too.
            if (line.arrow || line.count > most_inner_times ||
                !move_usual_inner_times(cue, rule, data, places, line.count, line_end)) {
                break;
            }
        } else {
            TimeValue start, end;
            std::size_t start_at = usual_timing_line_at(data, at, mark, limit, start, end);
            if (start_at == 0) break;
            // Settings make the line longer; the cue's text is looked at with them.
            TimingLineRest rest = find_timing_line_rest(data, start_at + usual_timing_length, limit);
            line_end = rest.end;
            if (line_end == limit || data[line_end] == end_of_text ||
                !move_usual_timing_line(rule, report, data + start_at, start, end)) {
                break;
            }
            cue.cue_start = start;
            cue.in_cue = true;
            text = rest.text;
            looked = true;
        }
        at = after_line_end(data, line_end);
    }
    return line_start_before(data, at, mark);
}

void put_usual_events(WebvttRules& rules, Pass& pass) {
    if (rules.past_signature) put_usual_cues(rules.shares, rules.cue, pass, move_usual_cues);
}

}  // namespace

bool is_webvtt_lead(const LeadLines& lead, std::size_t) {
    static const char signature[] = "WEBVTT";
    const std::size_t length = sizeof signature - 1;
    const Line& line = lead.lines[0];
    if (line.length < length || std::memcmp(line.text, signature, length) != 0) return false;
    return line.length == length || is_blank(line.text[length]);
}

PassReport webvtt_pass(const PassJob& job) {
    WebvttRules rules;
    return run_pass(job, rules);
}
