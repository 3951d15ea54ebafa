// One event line, its Start and End where a Format line puts them: retimed, it
// changes only in its two time fields, each moved and written back with its own
// hour digits, and goes out ending in CR LF. Otherwise nothing goes out and it is
// untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "retime/script_rules.h"
#include "tests/line_check.h"
#include "tests/memory_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;  // a shift, the fields' places and at least one byte of line
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    // The usual places most often, as files have them; else any two of the first four fields.
    int start = data[4] & 3, end = data[4] >> 2 & 3;
    if (data[4] >= 0x80 || start == end) start = fixed_event_format.start, end = fixed_event_format.end;
    std::string line(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::string before = line;
    MemorySource nothing;
    MemorySink sink;
    Pass pass;
    open_pass(pass, PassJob{memory_reader(nothing), memory_writer(sink), constant_shift_rule(shift)});
    bool timed = put_event_line(pass, Line{&line[0], line.size(), LineEnd::lf}, EventFormat{start, end});
    if (close_pass(pass).status != PassStatus::finished || line.size() != before.size()) std::abort();
    if (!timed) {
        if (line != before || !sink.data.empty()) std::abort();
        return 0;
    }
    if (sink.data.size() < 2 || sink.data.compare(sink.data.size() - 2, 2, "\r\n") != 0) std::abort();
    std::string after = sink.data.substr(0, sink.data.size() - 2);
    if (!ssa_line_same_or_moved(before, after, shift, HandFormat{start, end})) std::abort();
    return 0;
}
