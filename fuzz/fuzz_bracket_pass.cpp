// MicroDVD's and MPL2's passes over any bytes: every line comes out with its own
// line end, and only the digits of its two leading numbers may change.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "retime/microdvd_rules.h"
#include "retime/mpl2_rules.h"
#include "retime/subtitle_format.h"
#include "tests/line_check.h"
#include "tests/memory_streams.h"
#include "tests/simple_lines.h"

namespace {

// The line with the digits of its leading "{n}{n}" or "[n][n]", after a first line's
// byte order mark, taken out: what no pass may change.
std::string without_numbers(const std::string& line, char open, char close) {
    std::size_t at = line.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string kept = line.substr(0, at);
    for (int number = 0; number < 2; ++number) {
        if (at >= line.size() || line[at] != open) return line;
        std::size_t digits = at + 1;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        if (digits == at + 1 || digits >= line.size() || line[digits] != close) return line;
        kept += std::string{open, close};
        at = digits + 1;
    }
    return kept + line.substr(at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    bool frames = data[4] & 1;
    MemorySource source;
    source.data.assign(reinterpret_cast<const char*>(data) + 5, size - 5);
    source.chunk = 1 + data[4] / 2 % 97;
    MemorySink sink;
    PassJob job{memory_reader(source), memory_writer(sink), constant_shift_rule(shift)};
    PassReport report = frames ? microdvd_pass(job) : mpl2_pass(job);
    if (report.status != PassStatus::finished) std::abort();
    if (simple_line_ends(source.data) != simple_line_ends(sink.data)) std::abort();  // a line end changed
    std::vector<std::string> in = simple_lines(source.data), out = simple_lines(sink.data);
    if (in.size() != out.size()) std::abort();  // a line lost or made up
    char open = frames ? '{' : '[', close = frames ? '}' : ']';
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (without_numbers(in[i], open, close) != without_numbers(out[i], open, close)) std::abort();
    }
    if (shift == 0 && in != out) std::abort();  // no shift moves nothing
    // Listed as -a lists any file: the same bytes, whatever format they are told to be.
    MemorySource again;
    again.data = source.data;
    // except UTF-16 that does not decode (an odd length, an unpaired surrogate), which the listing names
    EventList listed = list_subtitle_events(memory_reader(again));
    if (listed.report.status != PassStatus::finished && !listed.bad_utf16) std::abort();
    return 0;
}
