/*
 * Reads the two bracketed numbers that open a line and writes new ones over them. Reading records
 * each number's offset and digit count beside its value, and writing replaces just those digits,
 * so put_bracket_numbers needs the numbers of a successful read of the same line. The format tests
 * run the same reader, each with its own bracket pair.
 */
#include "retime/bracket_lines.h"

#include <algorithm>

#include "bytes/text_encoding.h"
#include "retime/cue_lines.h"

namespace {

// A number between brackets at at; its digits' place and length. 0 when there is none.
std::size_t read_bracket_number(const char* text, std::size_t length, std::size_t at, Brackets brackets,
                                std::int64_t& number) {
    if (at >= length || text[at] != brackets.open) return 0;
    std::size_t digits = at + 1;
    number = 0;
    // Stops after twelve digits, which keeps the value far inside 64 bits; a thirteenth digit then
    // stands where the closing bracket must be, so the number is refused.
    while (digits < length && is_digit(text[digits]) && digits - at <= most_number_digits) {
        number = number * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == at + 1 || digits >= length || text[digits] != brackets.close) return 0;
    return digits - at - 1;
}

std::size_t number_length(std::int64_t number) {
    std::size_t length = 1;
    for (; number >= 10; number /= 10) ++length;
    return length;
}

// As many digits as the number needs, or as the old one had when it was written with leading zeros.
std::size_t written_length(const char* old, std::size_t old_length, std::int64_t number) {
    std::size_t length = number_length(number);
    // "007" becoming 12 is written "012", and becoming 1500 grows to "1500". A lone "0" doesn't
    // count as padded.
    return old_length > 1 && old[0] == '0' ? std::max(old_length, length) : length;
}

void write_number(char* out, std::size_t length, std::int64_t number) {
    // Fills from the last digit backwards; once number runs out, the places left in front become
    // zeros, which makes the padding.
    for (std::size_t i = length; i > 0; --i, number /= 10) out[i - 1] = static_cast<char>('0' + number % 10);
}

}  // namespace

bool read_bracket_numbers(const char* text, std::size_t length, Brackets brackets, BracketNumbers& numbers) {
    std::size_t first = utf8_mark_size(text, length);
    numbers.start_at = first + 1;
    numbers.start_length = read_bracket_number(text, length, first, brackets, numbers.start);
    if (numbers.start_length == 0) return false;
    // Just past the first closing bracket, so the second opening bracket must follow with nothing
    // between. On false, numbers may be partly filled.
    std::size_t second = numbers.start_at + numbers.start_length + 1;
    numbers.end_at = second + 1;
    numbers.end_length = read_bracket_number(text, length, second, brackets, numbers.end);
    return numbers.end_length != 0;
}

bool starts_like_bracket_line(const Line& line, Brackets brackets) {
    std::size_t at = utf8_mark_size(line.text, line.length);
    return line.length - at >= 2 && line.text[at] == brackets.open && is_digit(line.text[at + 1]);
}

namespace {

bool starts_with_bracket_line(const LeadLines& lead, std::size_t first, Brackets brackets) {
    BracketNumbers numbers;
    const Line& line = lead.lines[first];
    return is_whole(lead, first) && read_bracket_numbers(line.text, line.length, brackets, numbers);
}

}  // namespace

bool is_mpl2_lead(const LeadLines& lead, std::size_t first) {
    return starts_with_bracket_line(lead, first, mpl2_brackets);
}

bool is_microdvd_lead(const LeadLines& lead, std::size_t first) {
    return starts_with_bracket_line(lead, first, microdvd_brackets);
}

void put_bracket_numbers(Pass& pass, const Line& line, const BracketNumbers& numbers, std::int64_t start,
                         std::int64_t end) {
    LineEdit edit = start_line_edit(pass, line);
    std::size_t start_length = written_length(line.text + numbers.start_at, numbers.start_length, start);
    write_number(room_in_line(edit, numbers.start_at, numbers.start_length, start_length), start_length, start);
    // end_at still counts in the old line, even when the start number has changed its length.
    std::size_t end_length = written_length(line.text + numbers.end_at, numbers.end_length, end);
    write_number(room_in_line(edit, numbers.end_at, numbers.end_length, end_length), end_length, end);
    put_edited_line(pass, edit, line.end);
}
