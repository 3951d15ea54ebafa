// The whole pass over any bytes: every input line comes out, as it was or with
// both times moved by the shift, except blank lines of the events, which go.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "retime/script_pass.h"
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

long value_at(const std::string& text, std::size_t at) {
    TimeValue value;
    if (!read_time_code(text.data() + at, value)) std::abort();
    return value;
}

long clamped(long value) {
    return value < 0 ? 0 : value > 35999999 ? 35999999 : value;
}

bool same_or_moved(const std::string& in, const std::string& out, TimeValue shift) {
    if (in == out) return true;
    std::size_t comma = in.find(',');
    if (comma == std::string::npos || in.size() != out.size() || in.size() < comma + 22) return false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        bool time_field = (i > comma && i <= comma + 10) || (i > comma + 11 && i <= comma + 21);
        if (!time_field && in[i] != out[i]) return false;
    }
    long start = value_at(in, comma + 1), end = value_at(in, comma + 12);
    return value_at(out, comma + 1) == clamped(start + shift) / 10 * 10 &&
           value_at(out, comma + 12) == clamped(end + shift) / 10 * 10;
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
    PassReport report = rewrite_script(memory_reader(source), memory_writer(sink), constant_shift_rule(&shift));
    if (report.status != PassStatus::finished) std::abort();
    std::vector<std::string> in = simple_lines(source.data);
    std::vector<std::string> out = output_lines(sink.data);
    std::size_t o = 0;
    for (const std::string& line : in) {
        if (o < out.size() && same_or_moved(line, out[o], shift)) {
            ++o;
        } else if (!line.empty()) {
            std::abort();  // a line lost or damaged
        }
    }
    if (o != out.size()) std::abort();  // a line made up
    return 0;
}
