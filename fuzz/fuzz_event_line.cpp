// One event line: retimed, it keeps its length and changes only in the two
// time fields after its first comma; otherwise it is untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "retime/script_pass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;  // a shift and at least one byte of line
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    std::vector<char> line(data + 4, data + size);
    std::vector<char> before = line;
    PassReport report;
    bool changed = retime_event_line(line.data(), line.size(), constant_shift_rule(&shift), report);
    const char* comma = static_cast<const char*>(std::memchr(before.data(), ',', before.size()));
    if (!changed) {
        if (line != before) std::abort();
        return 0;
    }
    if (comma == nullptr) std::abort();
    std::size_t start = static_cast<std::size_t>(comma - before.data()) + 1;
    if (before.size() < start + 21) std::abort();
    for (std::size_t i = 0; i < line.size(); ++i) {
        bool time_field = (i >= start && i < start + 10) || (i >= start + 11 && i < start + 21);
        if (!time_field && line[i] != before[i]) std::abort();
    }
    if (!is_time_code(line.data() + start) || !is_time_code(line.data() + start + 11)) std::abort();
    return 0;
}
