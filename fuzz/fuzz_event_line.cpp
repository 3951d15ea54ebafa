// One event line: retimed, it changes only in its two time fields, each moved and
// written back with its own hour digits; in place only when its length stays.
// Otherwise it is untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "retime/script_pass.h"
#include "tests/line_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;  // a shift and at least one byte of line
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    std::string line(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string before = line;
    PassReport report;
    LineBuffer rebuilt;
    EventLineChange change = retime_event_line(&line[0], line.size(), constant_shift_rule(&shift), report, rebuilt);
    std::string after = change == EventLineChange::rebuilt ? std::string(rebuilt.text.data(), rebuilt.length) : line;
    if (change != EventLineChange::rebuilt && line.size() != before.size()) std::abort();
    if (change == EventLineChange::untimed) {
        if (line != before) std::abort();
        return 0;
    }
    if (change == EventLineChange::rebuilt && line != before) std::abort();  // the reader's copy stays as it was
    if (!ssa_line_same_or_moved(before, after, shift)) std::abort();
    return 0;
}
