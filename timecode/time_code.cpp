#include "timecode/time_code.h"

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
    for (int position : digit_positions) {
        if (text[position] < '0' || text[position] > '9') return false;
    }
    return true;
}

void write_time_code(char* out, TimeValue value) {
    std::uint32_t rest = static_cast<std::uint32_t>(value);
    out[0] = static_cast<char>('0' + rest / 3600000);
    rest %= 3600000;
    out[1] = ':';
    out[2] = static_cast<char>('0' + rest / 600000);
    rest %= 600000;
    out[3] = static_cast<char>('0' + rest / 60000);
    rest %= 60000;
    out[4] = ':';
    out[5] = static_cast<char>('0' + rest / 10000);
    rest %= 10000;
    out[6] = static_cast<char>('0' + rest / 1000);
    rest %= 1000;
    out[7] = '.';
    out[8] = static_cast<char>('0' + rest / 100);
    rest %= 100;
    out[9] = static_cast<char>('0' + rest / 10);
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
