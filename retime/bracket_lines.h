#pragma once
#include <cstddef>
#include <cstdint>

#include "retime/format_table.h"
#include "retime/pass.h"

// What MicroDVD and MPL2 share: a line that begins with two numbers, each between
// brackets, "{start}{end}text" (frames) or "[start][end]text" (tenths of a second).

struct Brackets {
    char open;
    char close;
};

constexpr Brackets microdvd_brackets{'{', '}'};
constexpr Brackets mpl2_brackets{'[', ']'};

// Where the two numbers lie and what they are.
struct BracketNumbers {
    std::size_t start_at;
    std::size_t start_length;
    std::size_t end_at;
    std::size_t end_length;
    std::int64_t start;
    std::int64_t end;
};

// Numbers of more digits than this are not read.
constexpr std::size_t most_number_digits = 12;

// The line begins with both numbers, each of digits only, after the byte order
// mark of a file's first line. False when it does not.
bool read_bracket_numbers(const char* text, std::size_t length, Brackets brackets, BracketNumbers& numbers);

// An opening bracket and a digit at the line's start: a line meant to hold times.
bool starts_like_bracket_line(const Line& line, Brackets brackets);

// The lead's first line that is not blank begins with both numbers, in braces or in brackets.
bool is_microdvd_lead(const LeadLines& lead, std::size_t first);
bool is_mpl2_lead(const LeadLines& lead, std::size_t first);

// The line with both numbers written anew, each with as many digits as it needs,
// or at least as many as it had when it had leading zeros; every other byte stays.
void put_bracket_numbers(Pass& pass, const Line& line, const BracketNumbers& numbers, std::int64_t start,
                         std::int64_t end);

// The line rules of either format: its own record, whose lines all go to its
// handle_bracket_line(lines, pass, line). Neither has a fast path, so a listing
// pass sees every line too.
template <typename Lines>
struct BracketRules {
    Lines lines;
};

template <typename Lines>
void handle_line(BracketRules<Lines>& rules, Pass& pass, const Line& line) {
    handle_bracket_line(rules.lines, pass, line);
}

template <typename Lines>
void put_usual_events(BracketRules<Lines>&, Pass&) {}

template <typename Lines>
const LineMarks* marks_of(BracketRules<Lines>&) {
    return nullptr;
}

// dividend / divisor to the nearest whole, halves up: a time in another unit.
// Neither is below zero here.
inline std::int64_t rounded_quotient(std::int64_t dividend, std::int64_t divisor) {
    return (dividend + divisor / 2) / divisor;
}
