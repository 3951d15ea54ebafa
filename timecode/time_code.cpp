#include "timecode/time_code.h"

#include <cstddef>
#include <cstring>

#include "timecode/digit_words.h"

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
