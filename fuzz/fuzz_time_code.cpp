// Time codes: any ten bytes are read as a time exactly when their digit places hold
// digits, and then as those digits say; any value formats to ten characters of the
// fixed shape; digit values survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "tests/time_code_text.h"
#include "timecode/time_code.h"

// 9:99:99.99: minutes and seconds of digits may go past 59.
const TimeValue largest_digit_time = 38439990;

// The digit positions read one by one, as a check of the word-wise reader.
TimeValue time_code_by_hand(const char* text) {
    static const int positions[7] = {0, 2, 3, 5, 6, 8, 9};
    static const TimeValue weights[7] = {3600000, 600000, 60000, 10000, 1000, 100, 10};
    TimeValue value = 0;
    for (int i = 0; i < 7; ++i) value += weights[i] * (text[positions[i]] - '0');
    return value;
}

bool digits_at_positions(const char* text) {
    for (int position : {0, 2, 3, 5, 6, 8, 9}) {
        if (text[position] < '0' || text[position] > '9') return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    char text[10];
    std::memcpy(text, data, 10);
    TimeValue checked;
    bool read = read_time_code(text, checked);
    if (read != digits_at_positions(text)) std::abort();
    if (read && (checked != time_code_by_hand(text) || checked < 0 || checked > largest_digit_time)) std::abort();

    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    char out[12];
    std::memset(out, '#', sizeof out);
    write_time_code(out + 1, value);
    if (out[0] != '#' || out[11] != '#' || out[2] != ':' || out[5] != ':' || out[8] != '.') std::abort();
    for (int position : {3, 4, 6, 7, 9, 10}) {
        if (out[position] < '0' || out[position] > '9') std::abort();
    }
    TimeValue in_range = static_cast<TimeValue>(static_cast<std::uint32_t>(value) % 36000000);
    TimeValue again;
    if (!read_time_code(format_time_code(in_range).text, again) || again != in_range - in_range % 10) std::abort();
    return 0;
}
