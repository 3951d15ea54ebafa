#include "cli/options.h"

#include <cstring>

namespace {

const std::size_t time_option_length = 3 + time_code_length;

OptionRequest time_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::time_shift;
    request.backward = argument[2] == '-';
    request.valid = std::strlen(argument) >= time_option_length && read_time_code(argument + 3, request.shift);
    return request;
}

OptionRequest video_request(const char* argument) {
    OptionRequest request;
    request.kind = OptionKind::video_shift;
    request.backward = argument[2] == '-';
    request.name = argument[2] == '\0' ? argument + 2 : argument + 3;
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
