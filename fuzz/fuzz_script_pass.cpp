// The whole pass over any bytes: every input line comes out, as it was or with
// both times moved by the shift, except blank lines of the events, which go.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "retime/script_rules.h"
#include "tests/line_check.h"
#include "tests/memory_streams.h"
#include "tests/simple_lines.h"

namespace {

std::vector<std::string> output_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) std::abort();  // every output line ends in CR LF
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    shift %= 40000000;
    MemorySource source;
    source.data.assign(reinterpret_cast<const char*>(data) + 5, size - 5);
    source.chunk = 1 + data[4] % 97;
    MemorySink sink;
    PassReport report = script_pass(PassJob{memory_reader(source), memory_writer(sink), constant_shift_rule(shift)});
    if (report.status != PassStatus::finished) std::abort();
    std::vector<std::string> in = simple_lines(source.data);
    std::vector<std::string> out = output_lines(sink.data);
    if (!set_first_mark_aside(in, out)) std::abort();  // the mark lost
    ScriptReading reading{shift, HandFormat()};
    LineMatch match = match_lines(in, out, [&reading](const std::string& line, const std::string& written) {
        return script_line_same_or_moved(reading, line, written);  // called once a line, in order
    });
    if (!all_lines_kept(match, in, out)) std::abort();  // a line lost, damaged or made up
    return 0;
}
