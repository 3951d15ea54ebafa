#pragma once
// A time code as a string, for the tests of the ten-character form.
#include "timecode/time_code.h"

struct TimeCodeText {
    char text[time_code_length + 1];
};

// The ten characters write_time_code writes, and a terminator.
inline TimeCodeText format_time_code(TimeValue value) {
    TimeCodeText result;
    write_time_code(result.text, value);
    result.text[time_code_length] = '\0';
    return result;
}
