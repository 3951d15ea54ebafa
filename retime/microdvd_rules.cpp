#include "retime/microdvd_rules.h"

#include "retime/blanks.h"
#include "retime/bracket_lines.h"
#include "retime/cue_lines.h"
#include "timecode/cue_time.h"

namespace {

struct MicrodvdLines {
    bool before_first_event = true;  // only the first line with frames can give the rate
    Fraction rate = assumed_frame_rate;
    bool rate_given = false;
};

// "25", "23.976" or "23,976", blanks around it: a rate of at most nine digits, above
// zero and below a thousand, so that every frame lasts more than a millisecond.
bool read_frame_rate(const char* text, std::size_t length, Fraction& rate) {
    std::size_t at = skip_blanks(text, length, 0);
    std::int64_t numerator = 0, denominator = 1;
    std::size_t digits = 0;
    bool point = false;
    for (; at < length && !is_blank(text[at]); ++at) {
        char c = text[at];
        if ((c == '.' || c == ',') && !point && digits > 0) {
            point = true;
            continue;
        }
        if (!is_digit(c) || ++digits > 9) return false;
        numerator = numerator * 10 + (c - '0');
        if (point) denominator *= 10;
    }
    if (digits == 0 || numerator == 0 || numerator >= 1000 * denominator || !is_blank_text(text + at, length - at)) {
        return false;
    }
    rate = Fraction{numerator, denominator};
    return true;
}

// A frame's start in milliseconds, and back, each to the nearest whole. Exact
// both ways while a frame lasts longer than a millisecond. A time past every
// time value, at a slow rate, is given as one past the largest.
std::int64_t frame_time(std::int64_t frame, Fraction rate) {
    unsigned __int128 scaled = static_cast<unsigned __int128>(frame) * 1000 * static_cast<std::uint64_t>(rate.denominator);
    unsigned __int128 numerator = static_cast<std::uint64_t>(rate.numerator);
    unsigned __int128 time = (scaled + numerator / 2) / numerator;
    return time > largest_cue_time ? std::int64_t{largest_cue_time} + 1 : static_cast<std::int64_t>(time);
}

std::int64_t time_frame(TimeValue time, Fraction rate) {
    unsigned __int128 scaled = static_cast<unsigned __int128>(time) * static_cast<std::uint64_t>(rate.numerator);
    unsigned __int128 divisor = static_cast<unsigned __int128>(1000) * static_cast<std::uint64_t>(rate.denominator);
    return static_cast<std::int64_t>((scaled + divisor / 2) / divisor);
}

// The first line with frames gives the rate when both are 0 or both 1 and its text is a rate.
bool is_rate_line(const Line& line, const BracketNumbers& numbers, Fraction& rate) {
    if (numbers.start != numbers.end || numbers.start > 1) return false;
    std::size_t text_at = numbers.end_at + numbers.end_length + 1;
    return read_frame_rate(line.text + text_at, line.length - text_at, rate);
}

void handle_bracket_line(MicrodvdLines& rules, Pass& pass, const Line& line) {
    BracketNumbers numbers;
    if (!read_bracket_numbers(line.text, line.length, microdvd_brackets, numbers)) {
        if (starts_like_bracket_line(line, microdvd_brackets)) note_untimed(pass);
        return put_line(pass, line, line.end);
    }
    if (rules.before_first_event) {
        rules.before_first_event = false;
        if (is_rate_line(line, numbers, rules.rate)) {
            rules.rate_given = true;
            return put_line(pass, line, line.end);
        }
    }
    std::int64_t start = frame_time(numbers.start, rules.rate), end = frame_time(numbers.end, rules.rate);
    if (start > largest_cue_time || end > largest_cue_time) {
        note_untimed(pass);
        return put_line(pass, line, line.end);
    }
    EventTimes times{static_cast<TimeValue>(start), static_cast<TimeValue>(end)};
    long clamped = pass.report.clamped_events, emptied = pass.report.emptied_events;
    EventTimes moved = move_event(pass, times, EventTimes{largest_cue_time, largest_cue_time}, millisecond_unit);
    std::int64_t start_frame = time_frame(moved.start, rules.rate), end_frame = time_frame(moved.end, rules.rate);
    // Emptied, as the frames show it.
    if (pass.report.clamped_events != clamped) {
        bool crossed = end_frame < start_frame && numbers.start <= numbers.end;
        pass.report.emptied_events = emptied + ((start_frame == end_frame && numbers.start != numbers.end) || crossed);
    }
    put_bracket_numbers(pass, line, numbers, start_frame, end_frame);
}

}  // namespace

PassReport microdvd_pass(const PassJob& job) {
    BracketRules<MicrodvdLines> rules;
    PassReport report = run_pass(job, rules);
    report.frame_rate_assumed = !rules.lines.rate_given && !rules.lines.before_first_event;
    return report;
}
