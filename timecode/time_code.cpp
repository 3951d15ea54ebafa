#include "timecode/time_code.h"

#include <cstddef>
#include <cstring>

#include "timecode/digit_words.h"

namespace {

const int digit_positions[7] = {0, 2, 3, 5, 6, 8, 9};
const TimeValue digit_weights[7] = {3600000, 600000, 60000, 10000, 1000, 100, 10};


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
    // All ten characters at once, in two words, the separators' places filled
    // with '0' since they are not checked.
    const std::uint64_t zeros = 0x3030303030303030;
    const std::uint64_t head_digits = 0x00FFFF00FFFF00FF;  // places 0, 2, 3, 5 and 6
    const std::uint64_t tail_digits = 0xFFFF;              // places 8 and 9
    std::uint64_t head = (load_word(text, 8) & head_digits) | (zeros & ~head_digits);
    std::uint64_t tail = load_word(text + 8, 2) | (zeros & ~tail_digits);
    if (!are_all_digits(head) || !are_all_digits(tail)) return false;
    head -= zeros;
    tail -= zeros;
    // Each byte becomes ten times itself plus the next one: the two-digit fields.
    std::uint64_t pairs = head * 10 + (head >> 8);
    TimeValue hours = static_cast<TimeValue>(head & 0xFF);
    TimeValue minutes = static_cast<TimeValue>(pairs >> 16 & 0xFF);
    TimeValue seconds = static_cast<TimeValue>(pairs >> 40 & 0xFF);
    TimeValue hundredths = static_cast<TimeValue>((tail & 0xFF) * 10 + (tail >> 8 & 0xFF));
    value = hours * 3600000 + minutes * 60000 + seconds * 1000 + hundredths * 10;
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
    std::uint64_t head = (('0' + hours) & 0xFF) | std::uint64_t{':'} << 8 | std::uint64_t{digit_pairs.text[minutes]} << 16 |
                         std::uint64_t{':'} << 32 | std::uint64_t{digit_pairs.text[seconds]} << 40 |
                         std::uint64_t{'.'} << 56;
    std::memcpy(out, &head, 8);
    put_digit_pair(out + 8, hundredths);
}

TimeCodeText format_time_code(TimeValue value) {
    TimeCodeText result;
    write_time_code(result.text, value);
    result.text[time_code_length] = '\0';
    return result;
}

bool read_fixed_time_field(const char* text, TimeValue& value) {
    if (text[1] == ',' || text[4] == ',' || text[7] == ',' || text[7] == ':') return false;
    return read_time_code(text, value);
}

namespace {

const std::int64_t largest_value = INT32_MAX;

// One run of digits ending at stop or at the first other character; false when
// empty or worth more than any time can be, however many digits it has.
bool read_digit_run(const char*& at, const char* stop, std::int64_t& number) {
    const char* first = at;
    number = 0;
    for (; at != stop && *at >= '0' && *at <= '9'; ++at) {
        number = number * 10 + (*at - '0');
        if (number > largest_value) return false;
    }
    return at != first;
}

bool read_part(const char*& at, const char* stop, std::int64_t& number, char separator) {
    if (!read_digit_run(at, stop, number)) return false;
    if (separator == '\0') return at == stop;
    if (at == stop || *at != separator) return false;
    ++at;
    return true;
}

}  // namespace

bool read_time_field(const char* text, std::size_t length, TimeField& field) {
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

TimeValue largest_time_with_hour_digits(int hour_digits) {
    if (hour_digits <= 1) return largest_time_value;
    if (hour_digits == 2) return 100 * 3600000 - 1;
    return static_cast<TimeValue>(largest_value);
}

std::size_t write_time_field(char* out, TimeValue value, int hour_digits) {
    std::uint32_t hours = static_cast<std::uint32_t>(value) / 3600000;
    // The minutes on come out of the ten-character writer, its hour place then
    // taken by the last hour digit.
    write_time_code(out + hour_digits - 1, static_cast<TimeValue>(value - hours * 3600000));
    for (int i = hour_digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + hours % 10);
        hours /= 10;
    }
    return static_cast<std::size_t>(hour_digits) + 9;
}
