#pragma once
#include <cstddef>

// A byte 0x1A ends a text file, as text mode does on the platform these files come from.
constexpr char end_of_text = 0x1A;

// Position of the first LF, CR or 0x1A in data from from on, or stop when
// there is none. Each processor has its own file: this is the pass's busiest loop.
std::size_t find_stop_byte(const char* data, std::size_t from, std::size_t stop);

inline bool is_line_end_byte(char c) {
    return c == '\n' || c == '\r';
}

// The next line's start after the line end at at, whose second byte, if any, may be read.
inline std::size_t after_line_end(const char* data, std::size_t at) {
    return at + (data[at] == '\r' && data[at + 1] == '\n' ? 2 : 1);
}

inline bool is_stop_byte(char c) {
    return c == '\n' || c == '\r' || c == end_of_text;
}
