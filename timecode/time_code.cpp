#include "timecode/time_code.h"

#include <cstring>

namespace {

const int digit_positions[7] = {0, 2, 3, 5, 6, 8, 9};
const TimeValue digit_weights[7] = {3600000, 600000, 60000, 10000, 1000, 100, 10};

const char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

TimeValue parse_time_code(const char* text) {
    TimeValue value = 0;
    for (int i = 0; i < 7; ++i) {
        int digit = static_cast<signed char>(text[digit_positions[i]]) - '0';
        value += digit_weights[i] * digit;
    }
    return value;
}

bool is_time_code(const char* text) {
    TimeValue ignored;
    return read_time_code(text, ignored);
}

bool read_time_code(const char* text, TimeValue& value) {
    // Without branches per digit: a character below '0' wraps far above 9.
    TimeValue sum = 0;
    unsigned not_digits = 0;
    for (int i = 0; i < 7; ++i) {
        unsigned digit = static_cast<unsigned char>(text[digit_positions[i]]) - unsigned{'0'};
        not_digits |= digit > 9;
        sum += digit_weights[i] * static_cast<TimeValue>(digit);
    }
    if (not_digits != 0) return false;
    value = sum;
    return true;
}

void write_time_code(char* out, TimeValue value) {
    // Each field's count is taken straight from the milliseconds, so the
    // divisions do not wait on one another; the digits are those of dividing
    // the rest by each field's weight in turn.
    std::uint32_t milliseconds = static_cast<std::uint32_t>(value);
    std::uint32_t hours = milliseconds / 3600000;
    std::uint32_t all_minutes = milliseconds / 60000;
    std::uint32_t all_seconds = milliseconds / 1000;
    std::uint32_t all_hundredths = milliseconds / 10;
    std::uint32_t minutes = all_minutes - hours * 60;
    std::uint32_t seconds = all_seconds - all_minutes * 60;
    std::uint32_t hundredths = all_hundredths - all_seconds * 100;
    out[0] = static_cast<char>('0' + hours);
    out[1] = ':';
    std::memcpy(out + 2, digit_pairs + 2 * minutes, 2);
    out[4] = ':';
    std::memcpy(out + 5, digit_pairs + 2 * seconds, 2);
    out[7] = '.';
    std::memcpy(out + 8, digit_pairs + 2 * hundredths, 2);
}

TimeCodeText format_time_code(TimeValue value) {
    TimeCodeText result;
    write_time_code(result.text, value);
    result.text[time_code_length] = '\0';
    return result;
}

TimeValue clamp_time_value(std::int64_t value) {
    if (value < 0) return 0;
    if (value > largest_time_value) return largest_time_value;
    return static_cast<TimeValue>(value);
}
