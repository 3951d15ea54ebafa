// The line reader over any bytes, with small buffers and reads of any size: it
// gives the lines a simple splitter finds, and a line it handed out stays where
// it was until the reader has moved on twice.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bytes/line_reader.h"
#include "tests/memory_streams.h"
#include "tests/simple_lines.h"

namespace {

struct HandedOut {
    const char* text;
    std::string bytes;
    int move;
};

struct Watch {
    std::vector<HandedOut> lines;
    int moves = 0;
};

void check_before_move(void* context) {
    Watch& watch = *static_cast<Watch*>(context);
    for (const HandedOut& line : watch.lines) {
        if (line.move + 2 > watch.moves && std::string(line.text, line.bytes.size()) != line.bytes) std::abort();
    }
    ++watch.moves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    MemorySource source;
    source.data.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    source.chunk = 1 + data[0] % 64;
    LineReader reader = make_line_reader(memory_reader(source), 16 + data[1] % 128);
    Watch watch;
    reader.before_refill = check_before_move;
    reader.refill_context = &watch;
    std::vector<std::string> lines;
    Line line;
    while (read_line(reader, line) == LineStatus::line) {
        lines.emplace_back(line.text, line.length);
        watch.lines.push_back({line.text, lines.back(), watch.moves});
    }
    if (lines != simple_lines(source.data)) std::abort();
    return 0;
}
