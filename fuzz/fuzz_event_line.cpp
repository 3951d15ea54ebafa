// One event line: retimed, it changes only in its two time fields, each moved and
// written back with its own hour digits, and goes out ending in CR LF.
// Otherwise nothing goes out and it is untouched.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "retime/script_rules.h"
#include "tests/line_check.h"
#include "tests/memory_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;  // a shift and at least one byte of line
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    std::string line(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string before = line;
    MemorySource nothing;
    MemorySink sink;
    Pass pass;
    open_pass(pass, PassJob{memory_reader(nothing), memory_writer(sink), constant_shift_rule(shift)});
    bool timed = put_event_line(pass, Line{&line[0], line.size(), LineEnd::lf}, fixed_event_format);
    if (close_pass(pass).status != PassStatus::finished || line.size() != before.size()) std::abort();
    if (!timed) {
        if (line != before || !sink.data.empty()) std::abort();
        return 0;
    }
    if (sink.data.size() < 2 || sink.data.compare(sink.data.size() - 2, 2, "\r\n") != 0) std::abort();
    std::string after = sink.data.substr(0, sink.data.size() - 2);
    if (!ssa_line_same_or_moved(before, after, shift)) std::abort();
    return 0;
}
