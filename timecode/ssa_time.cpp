/*
 * Turns time fields of flexible width into milliseconds and writes them back with a chosen number
 * of hour digits. Reading takes off one leading '-', tries the fixed form when ten characters are
 * left, and otherwise walks part by part with one cursor. Sums stay in 64 bits until the range
 * check, and the caller's field is set only after the whole text has passed.
 */
#include "timecode/ssa_time.h"

#include <cstdint>

namespace {

const std::int64_t largest_value = INT32_MAX;

// One run of digits ending at stop or at the first other character; false when
// empty or worth more than any time can be, however many digits it has.
bool read_digit_run(const char*& at, const char* stop, std::int64_t& number) {
    const char* first = at;
    number = 0;
    for (; at != stop && *at >= '0' && *at <= '9'; ++at) {
        // Checked at each digit, so the product stays far within 64 bits: 2147483647 * 10 + 9 at
        // most. Leading zeros keep number at 0 and may run on without limit.
        number = number * 10 + (*at - '0');
        if (number > largest_value) return false;
    }
    return at != first;
}

// A separator of '\0' marks the last part, which must end exactly at stop; otherwise the cursor is
// left just after the separator.
bool read_part(const char*& at, const char* stop, std::int64_t& number, char separator) {
    if (!read_digit_run(at, stop, number)) return false;
    if (separator == '\0') return at == stop;
    if (at == stop || *at != separator) return false;
    ++at;
    return true;
}

}  // namespace

namespace {

bool read_unsigned_time_field(const char* text, std::size_t length, TimeField& field) {
    // A failure here is not final: "00:01:39.0" also has ten characters, but a ':' in a digit
    // place, and is read below with two hour digits.
    if (length == static_cast<std::size_t>(time_code_length)) {
        TimeValue value;
        if (read_fixed_time_field(text, value)) {
            field = TimeField{value, 1};
            return true;
        }
    }
    const char* at = text;
    const char* stop = text + length;
    std::int64_t hours, minutes, seconds, hundredths;
    if (!read_part(at, stop, hours, ':')) return false;
    // The cursor is already past the ':', hence the 1 taken off: for "12:34:56.78" it stands at 3,
    // giving 2.
    int hour_digits = static_cast<int>(at - 1 - text);
    if (!read_part(at, stop, minutes, ':') || !read_part(at, stop, seconds, '.') ||
        !read_part(at, stop, hundredths, '\0')) {
        return false;
    }
    std::int64_t value = hours * 3600000 + minutes * 60000 + seconds * 1000 + hundredths * 10;
    if (value > largest_value) return false;
    field = TimeField{static_cast<TimeValue>(value), hour_digits};
    return true;
}

}  // namespace

bool read_time_field(const char* text, std::size_t length, TimeField& field) {
    if (length == 0 || text[0] != '-') return read_unsigned_time_field(text, length, field);
    if (!read_unsigned_time_field(text + 1, length - 1, field)) return false;
    // The value is 0 to 2147483647 here, so negating it cannot overflow.
    field.value = -field.value;
    return true;
}

TimeValue largest_time_with_hour_digits(int hour_digits) {
    if (hour_digits <= 1) return largest_time_value;
    // Three digits could show 999 hours, but a TimeValue ends at 596:31:23.647, so the limit by
    // digits stops at two.
    if (hour_digits == 2) return 100 * 3600000 - 1;
    return static_cast<TimeValue>(largest_value);
}

std::size_t write_time_field(char* out, TimeValue value, int hour_digits) {
    std::uint32_t hours = static_cast<std::uint32_t>(value) / 3600000;
    // The minutes on come out of the ten-character writer, its hour place then
    // taken by the last hour digit.
    write_time_code(out + hour_digits - 1, static_cast<TimeValue>(value - hours * 3600000));
    // Fills the hours from the last digit back, and has to follow the writer above, which puts a
    // '0' in that last place. For 123 hours in three places it sets '3', '2', then '1'.
    for (int i = hour_digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + hours % 10);
        hours /= 10;
    }
    return static_cast<std::size_t>(hour_digits) + 9;
}
