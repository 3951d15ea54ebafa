#include "retime/subrip_rules.h"

#include "retime/blanks.h"

namespace {

struct SubripRules {
    CueShares shares;
};

bool is_time_character(char c) {
    return is_digit(c) || c == ':' || c == '.' || c == ',';
}

// A '-' before the first digit is a negative time's.
std::size_t skip_time(const char* text, std::size_t length, std::size_t at) {
    if (length - at >= 2 && text[at] == '-' && is_digit(text[at + 1])) ++at;
    while (at < length && is_time_character(text[at])) ++at;
    return at;
}

// Blanks, a time, blanks, the arrow, blanks, a time, then the end of the line
// or a blank and anything. A time here is a run of digits, ':', '.' and ',',
// with a '-' before its first digit when it is negative. False when the line is not so.
bool split_timing_line(const char* text, std::size_t length, TimingLine& split) {
    std::size_t at = skip_blanks(text, length, 0);
    split.start_at = at;
    at = skip_time(text, length, at);
    split.start_length = at - split.start_at;
    if (split.start_length == 0) return false;
    at = skip_blanks(text, length, at);
    if (!is_arrow_at(text, length, at, true)) return false;
    at = skip_blanks(text, length, at + 3);
    split.end_at = at;
    at = skip_time(text, length, at);
    split.end_length = at - split.end_at;
    return split.end_length > 0 && (at == length || is_blank(text[at]));
}

// Nearly every timing line is "hh:mm:ss,mmm --> hh:mm:ss,mmm", alone or before a blank: read
// without a search. Any other form goes the longer way.
bool read_usual_timing(const char* text, std::size_t length, TimingLine& split, CueTime& start, CueTime& end) {
    if (length < usual_timing_length || (length > usual_timing_length && !is_blank(text[usual_timing_length]))) {
        return false;
    }
    if (!read_usual_timing_times(text, false, start.value, end.value)) return false;
    start.hour_digits = end.hour_digits = 2;
    start.separator = text[8];
    end.separator = text[usual_end_at + 8];
    split = usual_timing_split;
    return true;
}

// A letter of any script: an ASCII one, or a byte of a character beyond ASCII.
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

// A line with the arrow is a timing line gone wrong only where it starts as one: with a
// digit, a negative time's '-' and digit, the arrow itself, or "- " and no letter.
// "Go --> there" is a cue's text, and so is "- Go --> there", a speaker's dash.
bool starts_like_timing_line(const char* text, std::size_t length) {
    std::size_t at = 0;
    while (at < length && is_blank(text[at])) ++at;
    if (at == length) return false;
    if (is_digit(text[at])) return true;
    if (length - at < 2 || text[at] != '-') return false;
    char next = text[at + 1];
    if (next == '-' || is_digit(next)) return true;
    return next == ' ' && !(length - at >= 3 && is_letter(text[at + 2]));
}

// A line that is a timing line both of whose times can be read.
bool read_subrip_timing(const char* text, std::size_t length, TimingLine& split, CueTime& start, CueTime& end) {
    if (read_usual_timing(text, length, split, start, end)) return true;
    bool negative = length >= 2 && text[0] == '-' && is_digit(text[1]);
    if (length == 0 || !(is_digit(text[0]) || negative || is_blank(text[0]))) return false;  // text
    return split_timing_line(text, length, split) &&
           read_subrip_time(text + split.start_at, split.start_length, start) &&
           read_subrip_time(text + split.end_at, split.end_length, end);
}

void handle_line(SubripRules&, Pass& pass, const Line& line) {
    TimingLine split;
    CueTime start, end;
    if (read_usual_timing(line.text, line.length, split, start, end)) {
        return put_timing_line(pass, line, split, start, end);
    }
    // A line with no arrow of either form is no timing line, read or not: most lines end here.
    if (holds_arrow(line.text, line.length, true)) {
        if (read_subrip_timing(line.text, line.length, split, start, end)) {
            return put_timing_line(pass, line, split, start, end);
        }
        if (holds_arrow(line.text, line.length, false) && starts_like_timing_line(line.text, line.length)) {
            note_untimed(pass);
        }
    }
    put_line(pass, line, line.end);
}

// Only a line with an arrow of either form can be a timing line.
const LineMarks either_arrow{true, true, false, false};

const LineMarks* marks_of(SubripRules&) {
    return &either_arrow;
}

// Where the usual timing line whose arrow ends at mark begins, when it is one
// alone on its line, from at on; 0 when it is not.
std::size_t usual_timing_line_at(const char* data, std::size_t at, std::size_t mark, std::size_t limit) {
    std::size_t start = usual_timing_start(data, at, mark, limit);
    return start != 0 && is_line_end_byte(data[start + usual_timing_length]) ? start : 0;
}

// Cues whose timing lines are usual, moved where they stand, and the lines
// between them, which go on unseen (MoveUsualCues).
std::size_t move_usual_cues(CueState&, ShiftRule& rule, PassReport& report, char* data, std::size_t from,
                            std::size_t limit) {
    std::size_t at = from, mark;
    for (;;) {
        mark = find_mark(data, at, limit, either_arrow);
        std::size_t start = mark < limit ? usual_timing_line_at(data, at, mark, limit) : 0;
        TimeValue start_time, end_time;
        if (start == 0 || !read_usual_timing_times(data + start, false, start_time, end_time) ||
            !move_usual_timing_line(rule, report, data + start, start_time, end_time)) {
            break;
        }
        at = after_line_end(data, start + usual_timing_length);
    }
    return line_start_before(data, at, mark);
}

// A SubRip cue's text holds no times: no state goes from one line to the next.
void put_usual_events(SubripRules& rules, Pass& pass) {
    CueState none;
    put_usual_cues(rules.shares, none, pass, move_usual_cues);
}

}  // namespace

namespace {

// Digits only, blanks around them allowed.
bool is_cue_number(const Line& line) {
    std::size_t at = skip_blanks(line.text, line.length, 0);
    std::size_t first_digit = at;
    while (at < line.length && is_digit(line.text[at])) ++at;
    return at > first_digit && is_blank_text(line.text + at, line.length - at);
}

// Some players take a file of cues without their numbers.
bool is_timing_line(const Line& line) {
    TimingLine split;
    CueTime start, end;
    return read_subrip_timing(line.text, line.length, split, start, end);
}

}  // namespace

bool is_subrip_lead(const LeadLines& lead, std::size_t first) {
    if (!is_whole(lead, first)) return false;
    if (is_timing_line(lead.lines[first])) return true;
    if (!is_cue_number(lead.lines[first]) || first + 1 >= lead.lines.size() || !is_whole(lead, first + 1)) return false;
    // A first timing line that cannot be read still makes the file SubRip: it is kept and counted.
    const Line& next = lead.lines[first + 1];
    return is_timing_line(next) || holds_arrow(next.text, next.length, false);
}

bool holds_subrip_timing_line(const LeadLines& lead, std::size_t first) {
    return any_whole_line(lead, first, is_timing_line);
}

PassReport subrip_pass(const PassJob& job) {
    SubripRules rules;
    return run_pass(job, rules);
}
