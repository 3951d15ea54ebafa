#pragma once
// A whole pass of a subtitle format over memory, for the unit tests of the passes.
#include <cstddef>
#include <string>

#include "retime/pass_report.h"
#include "retime/shift_rule.h"
#include "tests/memory_streams.h"

struct Pass {
    std::string output;
    PassReport report;
};

using PassFunction = PassReport (*)(ByteReader input, ByteWriter output, ShiftRule rule);

// The input handed out chunk bytes a read at most, to put block ends anywhere.
inline Pass run_pass_in_memory(PassFunction pass_function, const std::string& input, ShiftRule rule,
                               std::size_t chunk = std::size_t{1} << 20) {
    MemorySource source;
    source.data = input;
    source.chunk = chunk;
    MemorySink sink;
    Pass pass;
    pass.report = pass_function(memory_reader(source), memory_writer(sink), rule);
    pass.output = sink.data;
    return pass;
}
