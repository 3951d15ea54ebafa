/*
 * Reads two times, at bytes 0 and 17 around the arrow at byte 12, and sets start and end only when
 * both pass.
 */
#include "timecode/cue_time.h"

bool read_usual_timing_times(const char* text, bool only_point, TimeValue& start, TimeValue& end) {
    CueTime first, second;
    if (std::memcmp(text + 12, " --> ", 5) != 0 || !read_usual_subrip_time(text, first) ||
        !read_usual_subrip_time(text + 17, second) || (only_point && (text[8] != '.' || text[25] != '.'))) {
        return false;
    }
    start = first.value;
    end = second.value;
    return true;
}
