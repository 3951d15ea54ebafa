#include "cli/options.h"

#include <cstring>

namespace {

// A digit where the sign belongs is a sign left out: -t10:00:05.00 must not shift by five seconds.
OptionRequest time_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::time_shift;
    request.backward = argument[2] == '-';
    bool sign_left_out = argument[2] >= '0' && argument[2] <= '9';
    request.valid = argument[2] != '\0' && !sign_left_out &&
                    read_written_time(argument + 3, std::strlen(argument + 3), request.shift);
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

// Digits from text on; false when there are none or they pass largest_rate_part.
bool read_rate_part(const char*& text, std::int64_t& value) {
    const char* first = text;
    value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > largest_rate_part) return false;
    }
    return text != first;
}

// A positive rate from text on: whole (25), decimal (23.976 as 23976/1000) or a
// fraction of whole numbers (24000/1001). Stops at the first character past it.
bool read_rate(const char*& text, Fraction& rate) {
    rate.denominator = 1;
    if (!read_rate_part(text, rate.numerator)) return false;
    if (*text == '/') {
        ++text;
        if (!read_rate_part(text, rate.denominator) || rate.denominator == 0) return false;
    } else if (*text == '.') {
        const char* point = text++;
        for (; *text >= '0' && *text <= '9'; ++text) {
            rate.numerator = rate.numerator * 10 + (*text - '0');
            rate.denominator *= 10;
            if (rate.numerator > largest_rate_part || rate.denominator > largest_rate_part) return false;
        }
        if (text == point + 1) return false;
    }
    return rate.numerator > 0;
}

// The reference's name starts right after the letter.
OptionRequest align_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::align;
    request.name = argument + 2;
    request.valid = !request.name.empty();
    return request;
}

OptionRequest rate_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::frame_rate;
    const char* source = argument + 2;
    const char* text = source;
    request.valid = read_rate(text, request.source_rate) && *text == ':';
    if (!request.valid) return request;
    const char* target = ++text;
    request.valid = read_rate(text, request.target_rate) && *text == '\0';
    if (!request.valid) return request;
    request.source_rate_text.assign(source, target - 1);
    request.target_rate_text = target;
    return request;
}

// A letter the switch knows but the list lacks is never taken: the documents are checked against the list.
bool is_option_letter(char letter) {
    return letter != '\0' && std::strchr(option_letters, letter) != nullptr;
}

}  // namespace

OptionRequest parse_option(const char* argument) {
    OptionRequest request;
    if (argument == nullptr) return request;
    request.kind = OptionKind::unknown;
    if (argument[0] == '-' && is_option_letter(argument[1])) {
        switch (argument[1]) {
            case 't': request = time_request(argument); break;
            case 'f': request = video_request(argument); break;
            case 's':
            case 'h': request = table_request(argument); break;
            case 'r': request = rate_request(argument); break;
            case 'a': request = align_request(argument); break;
            default: break;
        }
    }
    request.argument = argument;
    return request;
}

bool reads_as_option(const char* argument) {
    OptionKind kind = parse_option(argument).kind;
    if (kind != OptionKind::none && kind != OptionKind::unknown) return true;
    for (const char* word : {"--help", "--version", "/?"}) {
        if (std::strcmp(argument, word) == 0) return true;
    }
    return false;
}
