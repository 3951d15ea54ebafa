#include "timecode/time_code.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "timecode/digit_words.h"

namespace {

// Up to `most` digits from `at` on, added to value; how many there were.
std::size_t take_digits(const char* text, std::size_t length, std::size_t& at, std::size_t most,
                        std::int64_t& value) {
    std::size_t count = 0;
    for (; at < length && count < most && text[at] >= '0' && text[at] <= '9'; ++at, ++count) {
        value = value * 10 + (text[at] - '0');
    }
    return count;
}

// One to three digits of a fraction, as milliseconds: "5" is 500.
bool take_fraction(const char* text, std::size_t length, std::size_t& at, std::int64_t& milliseconds) {
    std::int64_t digits = 0;
    std::size_t count = take_digits(text, length, at, 3, digits);
    // Missing places count as zeros: "04" is read as 4 from two digits and becomes 40 ms.
    for (std::size_t i = count; i < 3; ++i) digits *= 10;
    milliseconds = digits;
    return count > 0;
}

bool take_separator(const char* text, std::size_t length, std::size_t& at, const char* separators) {
    // strchr would take the terminating NUL for a separator too
    if (at >= length || text[at] == '\0' || std::strchr(separators, text[at]) == nullptr) return false;
    ++at;
    return true;
}

// A part of two digits, below 60.
bool take_sixty(const char* text, std::size_t length, std::size_t& at, std::int64_t& value) {
    value = 0;
    // A third digit is left at the cursor, where the separator or fraction separator expected next
    // refuses it.
    return take_digits(text, length, at, 2, value) == 2 && value < 60;
}

// "h:mm:ss" with colons may leave its fraction out; with dots it could be minutes,
// seconds and hundredths, and is not taken without one.
bool read_clock_time(const char* text, std::size_t length, std::int64_t& value) {
    std::size_t at = 0;
    std::int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (take_digits(text, length, at, 2, hours) == 0 || !take_separator(text, length, at, ":.")) return false;
    bool colons = text[at - 1] == ':';
    if (!take_sixty(text, length, at, minutes) || !take_separator(text, length, at, ":.")) return false;
    colons = colons && text[at - 1] == ':';
    if (!take_sixty(text, length, at, seconds)) return false;
    bool whole_seconds = colons && at == length;
    if (!whole_seconds &&
        (!take_separator(text, length, at, ".,:") || !take_fraction(text, length, at, fraction))) {
        return false;
    }
    value = ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction;
    return at == length;
}

bool has_unit(const char* text, std::size_t length, std::size_t at, const char* unit) {
    std::size_t size = std::strlen(unit);
    return length - at == size && std::memcmp(text + at, unit, size) == 0;
}

// Seconds, whole or with decimals, "s" after them or not; or whole milliseconds with "ms".
bool read_plain_seconds(const char* text, std::size_t length, std::int64_t& value) {
    std::size_t at = 0;
    std::int64_t number = 0, fraction = 0;
    if (take_digits(text, length, at, 9, number) == 0) return false;
    if (has_unit(text, length, at, "ms")) {
        value = number;
        return true;
    }
    if (at > 6) return false;
    if (take_separator(text, length, at, ".,") && !take_fraction(text, length, at, fraction)) return false;
    if (has_unit(text, length, at, "s")) at = length;
    value = number * 1000 + fraction;
    return at == length;
}

}  // namespace

bool read_written_time(const char* text, std::size_t length, TimeValue& value) {
    std::int64_t read = 0;
    // A failed clock reading may leave a number in read, but plain seconds then either replaces it
    // or fails as well.
    if (!read_clock_time(text, length, read) && !read_plain_seconds(text, length, read)) return false;
    // Clock times end at 99:59:59.999 by their digits, so this stops plain seconds from 360000 on.
    if (read > largest_written_time) return false;
    value = static_cast<TimeValue>(read);
    return true;
}

WrittenTime format_written_time(TimeValue value, bool milliseconds) {
    WrittenTime result;
    std::uint32_t total = static_cast<std::uint32_t>(value);
    // Cuts rather than rounds: 63463 has 463 ms left, shown as 46 hundredths.
    std::uint32_t fraction = milliseconds ? total % 1000 : total % 1000 / 10;
    // Even the largest 32-bit total has 1193 hours, which makes 14 characters and a terminator,
    // well within the 24 bytes.
    std::snprintf(result.text, sizeof result.text, milliseconds ? "%u:%02u:%02u.%03u" : "%u:%02u:%02u.%02u",
                  total / 3600000, total / 60000 % 60, total / 1000 % 60, fraction);
    return result;
}
