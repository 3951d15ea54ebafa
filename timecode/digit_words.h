#pragma once
// Digits read and written eight bytes at a time, for every time form that is.
#include <cstddef>
#include <cstdint>
#include <cstring>

// The words are built and taken apart with the first character in the lowest byte.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "times are read and written as little-endian words");

// Up to eight bytes as one word, the first lowest.
inline std::uint64_t load_word(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

// The top bit of each byte of the word above 9, the rest clear: adding 0x76
// sets it for 10 to 0x89, and a byte of 0x80 or more has it already. A carry
// out of a byte needs such a byte below it.
inline std::uint64_t bytes_over_nine(std::uint64_t word) {
    return (word | (word + 0x7676767676767676)) & 0x8080808080808080;
}

// The two characters of 0 to 99, first one lowest, as they lie in memory.
struct DigitPairs {
    std::uint16_t text[100];
};

constexpr DigitPairs make_digit_pairs() {
    DigitPairs pairs{};
    for (int n = 0; n < 100; ++n) pairs.text[n] = static_cast<std::uint16_t>(('0' + n / 10) | ('0' + n % 10) << 8);
    return pairs;
}

inline constexpr DigitPairs digit_pairs = make_digit_pairs();

// Writes n, 0 to 99, as two digits.
inline void put_digit_pair(char* out, int n) {
    std::memcpy(out, &digit_pairs.text[n], 2);
}

// Minutes and seconds of each second of an hour as "mm:ss" and the next three
// bytes, and the milliseconds of a second as "mmm" after a place for the separator,
// the first character lowest: two stores write nearly all of a time.
struct TimeTables {
    std::uint64_t minutes_seconds[3600];
    std::uint32_t milliseconds[1000];
};

constexpr TimeTables make_time_tables() {
    TimeTables tables{};
    for (int second = 0; second < 3600; ++second) {
        int minutes = second / 60, seconds = second % 60;
        tables.minutes_seconds[second] = std::uint64_t('0' + minutes / 10) | std::uint64_t('0' + minutes % 10) << 8 |
                                         std::uint64_t{':'} << 16 | std::uint64_t('0' + seconds / 10) << 24 |
                                         std::uint64_t('0' + seconds % 10) << 32;
    }
    for (int ms = 0; ms < 1000; ++ms) {
        tables.milliseconds[ms] = std::uint32_t('0' + ms / 100) << 8 | std::uint32_t('0' + ms / 10 % 10) << 16 |
                                  std::uint32_t('0' + ms % 10) << 24;
    }
    return tables;
}

inline constexpr TimeTables time_tables = make_time_tables();
