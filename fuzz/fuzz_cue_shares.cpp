// A SubRip or WebVTT file many buffers long, made of any bytes over and over:
// moved in shares by helper threads it comes out as a pass alone makes it,
// byte for byte, with the same report.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "retime/subrip_rules.h"
#include "retime/webvtt_rules.h"
#include "tests/memory_streams.h"

namespace {

struct Outcome {
    std::string output;
    PassReport report;
};

Outcome run(PassReport (*pass)(const PassJob&), const std::string& input, TimeValue shift, int helpers) {
    MemorySource source;
    source.data = input;
    source.chunk = std::size_t{1} << 20;
    MemorySink sink;
    PassJob job{memory_reader(source), memory_writer(sink), constant_shift_rule(shift)};
    job.helpers = helpers;
    Outcome outcome{std::string(), pass(job)};
    outcome.output = sink.data;
    return outcome;
}

bool same_report(const PassReport& a, const PassReport& b) {
    return a.status == b.status && a.untimed_lines == b.untimed_lines && a.clamped_events == b.clamped_events &&
           a.emptied_events == b.emptied_events &&
           std::memcmp(a.untimed_line_numbers, b.untimed_line_numbers, sizeof a.untimed_line_numbers) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    TimeValue shift;
    std::memcpy(&shift, data, sizeof shift);
    PassReport (*pass)(const PassJob&) = data[4] % 2 == 0 ? subrip_pass : webvtt_pass;
    std::string unit(reinterpret_cast<const char*>(data) + 5, size - 5), input;
    while (input.size() < 400 * 1024) input += unit;
    Outcome alone = run(pass, input, shift, 0), shared = run(pass, input, shift, most_pass_helpers);
    if (alone.output != shared.output || !same_report(alone.report, shared.report)) std::abort();
    return 0;
}
