/*
 * Turns the digit fields of a cue time into milliseconds and back. Fields read by read_digit_run
 * are joined by cue_time_value; hours_length gives the count write_hours will return, so room can
 * be made first. The writers put bare characters with no terminator and need a value of zero or
 * more.
 */
#include "retime/cue_time.h"

#include "retime/timing_line.h"
#include "timecode/digit_words.h"

bool read_digit_run(const char* text, std::size_t length, std::size_t& at, std::size_t most, long& value,
                    std::size_t& count) {
    value = 0;
    count = 0;
    while (at + count < length && text[at + count] >= '0' && text[at + count] <= '9') {
        // Counted before the test, so with most at 3 the fourth digit of "1234" fails the read and
        // at stays put.
        if (++count > most) return false;
        value = value * 10 + (text[at + count - 1] - '0');
    }
    at += count;
    return count > 0;
}

bool cue_time_value(long hours, long minutes, long seconds, long milliseconds, TimeValue& value) {
    if (minutes >= 60 || seconds >= 60) return false;
    // LL keeps nine-digit hours, about 3.6e15 ms, from overflowing a 32-bit long.
    long long total = hours * 3600000LL + minutes * 60000LL + seconds * 1000LL + milliseconds;
    if (total > largest_cue_time) return false;
    value = static_cast<TimeValue>(total);
    return true;
}

std::size_t hours_length(TimeValue value, std::size_t digits) {
    std::size_t count = 1;
    for (TimeValue hours = value / 3600000; hours >= 10; hours /= 10) ++count;
    return count > digits ? count : digits;
}

std::size_t write_hours(char* out, TimeValue value, std::size_t digits) {
    TimeValue hours = value / 3600000;
    if (hours < 100 && digits <= 2) {  // nearly every time
        if (hours >= 10 || digits == 2) {
            put_digit_pair(out, hours);
            return 2;
        }
        out[0] = static_cast<char>('0' + hours);
        return 1;
    }
    char reversed[12];
    std::size_t count = 0;
    // Lowest digit first: 5 hours in three digits gives 5, 0, 0, turned round to "005".
    for (; hours > 0 || count < digits; hours /= 10) reversed[count++] = static_cast<char>('0' + hours % 10);
    for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

void write_minutes_to_milliseconds(char* out, TimeValue value, char separator) {
    TimeValue seconds = value / 1000, minutes = seconds / 60;
    // 3,723,004 ms is 3723 s and 62 min, leaving 4 ms: "02:03.004".
    TimeValue milliseconds = value - seconds * 1000;
    put_digit_pair(out, minutes % 60);
    out[2] = ':';
    put_digit_pair(out + 3, seconds - minutes * 60);
    out[5] = separator;
    out[6] = static_cast<char>('0' + milliseconds / 100);
    put_digit_pair(out + 7, milliseconds % 100);
}
