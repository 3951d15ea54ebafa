#pragma once
// A whole pass of a subtitle format over memory, for the unit tests of the passes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "retime/pass.h"
#include "tests/memory_streams.h"

struct PassResult {
    std::string output;
    PassReport report;
};

using PassFunction = PassReport (*)(const PassJob& job);

// The input handed out chunk bytes a read at most, to put block ends anywhere.
inline PassResult run_pass_in_memory(PassFunction pass_function, const std::string& input, const ShiftRule& rule,
                                     std::size_t chunk = std::size_t{1} << 20) {
    MemorySource source;
    source.data = input;
    source.chunk = chunk;
    MemorySink sink;
    PassResult result;
    result.report = pass_function(PassJob{memory_reader(source), memory_writer(sink), rule});
    result.output = sink.data;
    return result;
}

// What a cue format's pass is checked for: its bytes, and what its report says.
struct CuePassExpected {
    const char* name;
    const std::string& output;
    long untimed;
    long first_untimed;  // the first untimed line's number, when there is one
    long clamped;
};

// The input read in large reads and in reads of three bytes, to put block ends inside lines.
inline void expect_cue_pass(PassFunction pass_function, const std::string& input, const ShiftRule& rule,
                            const CuePassExpected& expected) {
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{3}}) {
        PassResult pass = run_pass_in_memory(pass_function, input, rule, chunk);
        EXPECT_EQ(pass.output, expected.output) << expected.name << ", reads of " << chunk;
        EXPECT_EQ(pass.report.status, PassStatus::finished) << expected.name;
        EXPECT_FALSE(pass.report.no_events_section) << expected.name;
        EXPECT_EQ(pass.report.untimed_lines, expected.untimed) << expected.name;
        if (expected.untimed > 0) {
            EXPECT_EQ(pass.report.untimed_line_numbers[0], expected.first_untimed) << expected.name;
        }
        EXPECT_EQ(pass.report.clamped_events, expected.clamped) << expected.name;
    }
}

// A rule whose shift tells which start it was asked for: 1 s for a start
// before the first minute, 5 s from then on.
inline ShiftRule shift_by_start_rule() {
    ShiftTable table;
    table.points[0] = ShiftPoint{0, 1000};
    table.points[1] = ShiftPoint{59999, 64999};
    table.points[2] = ShiftPoint{2000000000, 2000005000};
    table.count = 3;
    return hard_table_rule(table);
}
