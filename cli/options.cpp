#include "cli/options.h"

#include <cstring>

namespace {

// "h:mm:ss.tt" or "hh:mm:ss.tt" and nothing after. Dots serve as separators too, as in
// the tables; a shift must be one a time code can show, so the hours stop at 9.
bool read_shift_time(const char* text, TimeValue& value) {
    std::size_t length = std::strlen(text);
    if (length == time_code_length + 1) {
        if (text[0] != '0') return false;
        ++text;
        --length;
    }
    if (length != time_code_length) return false;
    for (int at : {1, 4, 7}) {
        if (text[at] != ':' && text[at] != '.') return false;
    }
    if (text[2] > '5' || text[5] > '5') return false;  // minutes and seconds up to 59
    return read_time_code(text, value);
}

OptionRequest time_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::time_shift;
    request.backward = argument[2] == '-';
    request.valid = argument[2] != '\0' && read_shift_time(argument + 3, request.shift);
    return request;
}

// Without a sign the name starts right after the letter, and the shift is forward.
OptionRequest video_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::video_shift;
    bool signed_name = argument[2] == '+' || argument[2] == '-';
    request.backward = argument[2] == '-';
    request.name = signed_name ? argument + 3 : argument + 2;
    return request;
}

OptionRequest table_request(const char* argument) {
    OptionRequest request;
    request.kind = argument[1] == 's' ? OptionKind::soft_table : OptionKind::hard_table;
    request.name = argument + 2;
    return request;
}

}  // namespace

OptionRequest parse_option(const char* argument) {
    OptionRequest request;
    if (argument == nullptr) return request;
    request.kind = OptionKind::unknown;
    if (argument[0] == '-') {
        switch (argument[1]) {
            case 't': request = time_request(argument); break;
            case 'f': request = video_request(argument); break;
            case 's':
            case 'h': request = table_request(argument); break;
            default: break;
        }
    }
    request.argument = argument;
    return request;
}
