#include "retime/cue_time.h"

bool read_digits(const char* text, std::size_t count, long& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool read_hours(const char* text, std::size_t length, long& hours, int& digits) {
    std::size_t count = 0;
    while (count < length && text[count] >= '0' && text[count] <= '9') ++count;
    if (count == 0 || count > most_hour_digits || count == length || text[count] != ':') return false;
    digits = static_cast<int>(count);
    return read_digits(text, count, hours);
}

bool read_minutes_seconds(const char* text, long& milliseconds) {
    long minutes, seconds;
    if (!read_digits(text, 2, minutes) || text[2] != ':' || !read_digits(text + 3, 2, seconds)) return false;
    if (minutes >= 60 || seconds >= 60) return false;
    milliseconds = (minutes * 60 + seconds) * 1000;
    return true;
}

std::size_t write_hours(char* out, TimeValue value, int digits) {
    char reversed[12];
    int count = 0;
    for (TimeValue hours = value / 3600000; hours > 0 || count < digits; hours /= 10) {
        reversed[count++] = static_cast<char>('0' + hours % 10);
    }
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return static_cast<std::size_t>(count);
}

void write_minutes_to_milliseconds(char* out, TimeValue value, char separator) {
    TimeValue minutes = value / 60000 % 60, seconds = value / 1000 % 60, milliseconds = value % 1000;
    out[0] = static_cast<char>('0' + minutes / 10);
    out[1] = static_cast<char>('0' + minutes % 10);
    out[2] = ':';
    out[3] = static_cast<char>('0' + seconds / 10);
    out[4] = static_cast<char>('0' + seconds % 10);
    out[5] = separator;
    out[6] = static_cast<char>('0' + milliseconds / 100);
    out[7] = static_cast<char>('0' + milliseconds / 10 % 10);
    out[8] = static_cast<char>('0' + milliseconds % 10);
}
