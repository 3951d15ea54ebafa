// Time codes: any ten bytes parse within their bound; any value formats to ten
// characters of the fixed shape; digit values survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "timecode/time_code.h"

// 9:99:99.99: minutes and seconds of digits may go past 59.
const TimeValue largest_digit_time = 38439990;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    char text[10];
    std::memcpy(text, data, 10);
    TimeValue parsed = parse_time_code(text);
    if (parsed < -751715360 || parsed > 751715360) std::abort();
    TimeValue checked;
    if (read_time_code(text, checked) && (checked != parsed || checked < 0 || checked > largest_digit_time)) std::abort();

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
    if (parse_time_code(format_time_code(in_range).text) != in_range - in_range % 10) std::abort();
    return 0;
}
