#pragma once
// A whole pass of a subtitle format over memory, for the unit tests of the passes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "retime/pass.h"
#include "tests/memory_streams.h"

struct PassResult {
    std::string output;
    PassReport report;
};

using PassFunction = PassReport (*)(const PassJob& job);

// The input handed out chunk bytes a read at most, to put block ends anywhere,
// by a pass with that many helpers.
inline PassResult run_pass_in_memory(PassFunction pass_function, const std::string& input, const ShiftRule& rule,
                                     std::size_t chunk = std::size_t{1} << 20, int helpers = 0) {
    MemorySource source;
    source.data = input;
    source.chunk = chunk;
    MemorySink sink;
    PassResult result;
    PassJob job{memory_reader(source), memory_writer(sink), rule};
    job.helpers = helpers;
    result.report = pass_function(job);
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

// Moves a start by 1 s, but by -700 s from past 600.5 s to before 659.5 s,
// where every event stops at zero.
inline ShiftRule back_past_zero_rule() {
    ShiftTable table;
    table.points[0] = ShiftPoint{0, 1000};
    table.points[1] = ShiftPoint{600500, -99500};
    table.points[2] = ShiftPoint{659500, 660500};
    table.points[3] = ShiftPoint{2000000000, 2000001000};
    table.count = 4;
    return hard_table_rule(table);
}

// "hh:mm:ss,mmm" with the given separator, for a time below 100 hours.
inline std::string usual_time_text(long milliseconds, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld%c%03ld", milliseconds / 3600000, milliseconds / 60000 % 60,
                  milliseconds / 1000 % 60, separator, milliseconds % 1000);
    return text;
}

// A long file made line by line, many buffers' worth, with what a pass must
// make of it and the numbers of the lines it must report untimed.
struct GeneratedFile {
    std::string input;
    std::string output;
    long lines = 0;
    std::vector<long> untimed;
    long clamped = 0;  // events whose times stop at zero, all of them left with no duration
    unsigned seed = 1;
    const char* last_end = "\n";
};

// A number below range, the same from run to run.
inline unsigned draw(GeneratedFile& file, unsigned range) {
    file.seed = file.seed * 1103515245 + 12345;
    return file.seed / 65536 % range;
}

// A line and what it becomes (none: it goes), each with its own line end.
inline void add_line(GeneratedFile& file, const std::string& in, const char* in_end, const char* out,
                     const char* out_end) {
    file.input += in + in_end;
    if (out != nullptr) file.output += std::string(out) + out_end;
    file.last_end = in_end;
    ++file.lines;
}

// A line that keeps its line end, drawn from LF, CR LF and a lone CR.
inline void add_line(GeneratedFile& file, const std::string& in, const std::string& out) {
    static const char* const ends[] = {"\n", "\r\n", "\r"};
    bool after_cr = std::string(file.last_end) == "\r";
    const char* end = ends[draw(file, 3)];
    if (after_cr && in.empty() && *end == '\n') end = "\r\n";  // else the two would be one CR LF
    add_line(file, in, end, out.c_str(), end);
}

// The untimed line a pass must report, made where its number is known.
inline void add_untimed_line(GeneratedFile& file, const std::string& line, const char* end) {
    add_line(file, line, end, line.c_str(), end);
    file.untimed.push_back(file.lines);
}

// The file in reads of 1 MB and of 4,099 bytes, the large ones by a pass alone
// and by one with helpers: its output, its untimed lines with their numbers, and
// what stopped at zero.
inline void expect_pass_of_file(PassFunction pass_function, const GeneratedFile& file, const ShiftRule& rule) {
    struct Run {
        std::size_t chunk;
        int helpers;
    };
    for (Run run : {Run{std::size_t{1} << 20, 0}, Run{std::size_t{1} << 20, most_pass_helpers}, Run{4099, 0}}) {
        PassResult pass = run_pass_in_memory(pass_function, file.input, rule, run.chunk, run.helpers);
        std::string how = "reads of " + std::to_string(run.chunk) + ", helpers " + std::to_string(run.helpers);
        EXPECT_TRUE(pass.output == file.output) << how;
        EXPECT_EQ(pass.report.untimed_lines, static_cast<long>(file.untimed.size())) << how;
        for (std::size_t i = 0; i < file.untimed.size() && i < listed_untimed_lines; ++i) {
            EXPECT_EQ(pass.report.untimed_line_numbers[i], file.untimed[i]) << how;
        }
        EXPECT_EQ(pass.report.clamped_events, file.clamped) << how;
        EXPECT_EQ(pass.report.emptied_events, file.clamped) << how;
    }
}
