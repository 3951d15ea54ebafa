/*
 * Moves the times of MPL2 lines within the shared pass: a line's two numbers are read as tenths,
 * turned into milliseconds, moved, and written back rounded to tenths. Lines without two usable
 * numbers go out unchanged.
 */
#include "retime/mpl2_rules.h"

#include "retime/bracket_lines.h"

namespace {

struct Mpl2Lines {};

void handle_bracket_line(Mpl2Lines&, Pass& pass, const Line& line) {
    BracketNumbers numbers;
    // The limit is compared in tenths, before the multiplication: 21474836 still fits a time value
    // as milliseconds, 21474837 does not.
    const std::int64_t most_tenths = largest_mpl2_time / tenth_unit;
    if (!read_bracket_numbers(line.text, line.length, mpl2_brackets, numbers) || numbers.start > most_tenths ||
        numbers.end > most_tenths) {
        if (starts_like_bracket_line(line, mpl2_brackets)) note_untimed(pass);
        return put_line(pass, line, line.end);
    }
    EventTimes times{static_cast<TimeValue>(numbers.start * tenth_unit), static_cast<TimeValue>(numbers.end * tenth_unit)};
    EventTimes moved = move_event(pass, times, EventTimes{largest_mpl2_time, largest_mpl2_time}, tenth_unit);
    put_bracket_numbers(pass, line, numbers, rounded_quotient(moved.start, tenth_unit), rounded_quotient(moved.end, tenth_unit));
}

}  // namespace

PassReport mpl2_pass(const PassJob& job) {
    BracketRules<Mpl2Lines> rules;
    return run_pass(job, rules);
}
