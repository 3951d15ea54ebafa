// The whole pass over any bytes: every input line comes out, with its own line
// end, as it was or with its times moved by the shift, as a hand reading says.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "retime/subrip_rules.h"
#include "tests/line_check.h"
#include "tests/memory_streams.h"
#include "tests/simple_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    MemorySource source;
    source.data.assign(reinterpret_cast<const char*>(data) + 5, size - 5);
    source.chunk = 1 + data[4] % 97;
    MemorySink sink;
    PassReport report = subrip_pass(PassJob{memory_reader(source), memory_writer(sink), constant_shift_rule(shift)});
    if (report.status != PassStatus::finished) std::abort();
    std::vector<std::string> in = simple_lines(source.data);
    std::vector<std::string> out = simple_lines(sink.data);
    if (simple_line_ends(source.data) != simple_line_ends(sink.data)) std::abort();  // a line end changed
    if (!set_first_mark_aside(in, out)) std::abort();  // the mark lost
    LineMatch match = match_lines(in, out, [shift](const std::string& line, const std::string& written) {
        return subrip_line_out(line, shift) == written;
    });
    if (!all_lines_kept(match, in, out) || in.size() != out.size()) std::abort();  // a line lost, damaged or made up
    return 0;
}
