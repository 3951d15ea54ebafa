#pragma once
#include <cstddef>

// A space or a tab: what may stand around the fields of a line.
inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Where the blanks from at on end.
inline std::size_t skip_blanks(const char* text, std::size_t length, std::size_t at) {
    while (at < length && is_blank(text[at])) ++at;
    return at;
}

inline bool is_blank_text(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (!is_blank(text[i])) return false;
    }
    return true;
}
