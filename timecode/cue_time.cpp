#include "timecode/cue_time.h"

#include <cstdint>

#include "timecode/digit_words.h"

namespace {

const std::size_t most_hour_digits = 9;
const TimeValue one_hour = 3600000;

// A run of one to most digits at text[at], up to length; at moves past it.
// False when there is no digit there or more than most of them.
bool read_digit_run(const char* text, std::size_t length, std::size_t& at, std::size_t most, long& value,
                    std::size_t& count) {
    value = 0;
    count = 0;
    while (at + count < length && text[at + count] >= '0' && text[at + count] <= '9') {
        if (++count > most) return false;
        value = value * 10 + (text[at + count - 1] - '0');
    }
    at += count;
    return count > 0;
}

// Minutes and seconds as read, both below 60, and the rest in milliseconds, as one time.
// False when the time is past what can be written back.
bool cue_time_value(long long hours, long long minutes, long long seconds, long long milliseconds, TimeValue& value) {
    if (minutes >= 60 || seconds >= 60) return false;
    long long total = hours * 3600000LL + minutes * 60000LL + seconds * 1000LL + milliseconds;
    if (total > largest_cue_time) return false;
    value = static_cast<TimeValue>(total);
    return true;
}

bool has_hours(const CueTime& time) {
    return time.hour_digits > 0 || time.value >= one_hour;
}

std::size_t least_hour_digits(const CueTime& time) {
    return time.hour_digits > 0 ? time.hour_digits : 2;
}

std::size_t hours_length(TimeValue value, std::size_t digits) {
    std::size_t count = 1;
    for (TimeValue hours = value / one_hour; hours >= 10; hours /= 10) ++count;
    return count > digits ? count : digits;
}

// The value's hours with at least the given digits; returns the length.
std::size_t write_hours(char* out, TimeValue value, std::size_t digits) {
    TimeValue hours = value / one_hour;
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
    for (; hours > 0 || count < digits; hours /= 10) reversed[count++] = static_cast<char>('0' + hours % 10);
    for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

// "mm:ss", the separator, "ttt": 9 characters.
void write_minutes_to_milliseconds(char* out, TimeValue value, char separator) {
    TimeValue seconds = value / 1000, minutes = seconds / 60;
    TimeValue milliseconds = value - seconds * 1000;
    put_digit_pair(out, minutes % 60);
    out[2] = ':';
    put_digit_pair(out + 3, seconds - minutes * 60);
    out[5] = separator;
    out[6] = static_cast<char>('0' + milliseconds / 100);
    put_digit_pair(out + 7, milliseconds % 100);
}

}  // namespace

bool read_subrip_time(const char* text, std::size_t length, CueTime& time) {
    bool negative = length > 0 && text[0] == '-';
    std::size_t at = negative ? 1 : 0, first_digits, count;
    long first, second, hours = 0, minutes, seconds, milliseconds = 0;
    if (!read_digit_run(text, length, at, most_hour_digits, first, first_digits) || at == length || text[at++] != ':') {
        return false;
    }
    if (!read_digit_run(text, length, at, 2, second, count)) return false;
    bool with_hours = at < length && text[at] == ':';
    std::size_t hour_digits = 0;
    if (with_hours) {
        ++at;
        if (!read_digit_run(text, length, at, 2, seconds, count)) return false;
        hours = first, minutes = second, hour_digits = first_digits;
    } else {
        // Without hours the milliseconds must follow, so that "12:30" in a line of text is no time.
        if (first_digits > 2 || at == length) return false;
        minutes = first, seconds = second;
    }
    char separator = ',';
    if (at < length) {
        separator = text[at++];
        // Players read a short fraction as a count of milliseconds ("01,97" is 97 ms): so it is read here.
        if ((separator != ',' && separator != '.') || !read_digit_run(text, length, at, 3, milliseconds, count)) {
            return false;
        }
    }
    if (at != length || !cue_time_value(hours, minutes, seconds, milliseconds, time.value)) return false;
    if (negative) time.value = -time.value;
    time.hour_digits = hour_digits;
    time.separator = separator;
    return true;
}

namespace {

// As the WebVTT parser collects digits: all there are. Their count, and their value
// or, when that is past any cue time, one more than the largest.
std::size_t collect_digits(const char* text, std::size_t length, std::size_t& at, long long& value) {
    std::size_t first = at;
    value = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > largest_cue_time) value = largest_cue_time + 1LL;
    }
    return at - first;
}

}  // namespace

std::size_t read_webvtt_time(const char* text, std::size_t length, CueTime& time) {
    std::size_t at = 0;
    long long first, minutes, seconds, milliseconds, hours = 0;
    std::size_t first_digits = collect_digits(text, length, at, first);
    // More than nine hour digits can only be leading zeros: such a time is not read, as in SubRip.
    if (first_digits == 0 || first_digits > most_hour_digits || at == length || text[at++] != ':') return 0;
    if (collect_digits(text, length, at, minutes) != 2) return 0;
    bool with_hours = first_digits != 2 || first > 59 || (at < length && text[at] == ':');
    if (with_hours) {
        hours = first;
        if (at == length || text[at++] != ':' || collect_digits(text, length, at, seconds) != 2) return 0;
    } else {
        seconds = minutes;
        minutes = first;
    }
    if (at == length || text[at++] != '.' || collect_digits(text, length, at, milliseconds) != 3) return 0;
    if (!cue_time_value(hours, minutes, seconds, milliseconds, time.value)) return 0;
    time.hour_digits = with_hours ? first_digits : 0;
    time.separator = '.';
    return at;
}

namespace {

// Two hour digits and fewer than a hundred hours: nearly every time, written without a count.
bool is_usual(const CueTime& time) {
    return time.hour_digits == 2 && time.value < 100 * one_hour;
}

}  // namespace

std::size_t cue_time_length(const CueTime& time) {
    if (is_usual(time)) return 12;
    return has_hours(time) ? hours_length(time.value, least_hour_digits(time)) + 10 : 9;
}

std::size_t write_cue_time(char* out, const CueTime& time) {
    if (is_usual(time)) {
        out[2] = out[5] = ':';
        out[8] = time.separator;
        rewrite_usual_cue_time(out, time.value);
        return 12;
    }
    std::size_t length = 0;
    if (has_hours(time)) {
        length = write_hours(out, time.value, least_hour_digits(time));
        out[length++] = ':';
    }
    write_minutes_to_milliseconds(out + length, time.value, time.separator);
    return length + 9;
}
