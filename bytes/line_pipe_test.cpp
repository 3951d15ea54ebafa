/*
 * Sends texts from an in-memory source through a LinePipe into an in-memory sink, then checks the
 * bytes, the line numbers and the closing status. Each pass opens the pipe, takes lines or
 * unmarked runs, puts each on pipe.output before asking for the next, and closes the pipe. The
 * sink is looked at only after the close, since the output may hold lines until then. Where
 * boundaries matter, chunks run from one byte to 1 << 20, so that line ends fall on the edges of
 * reads and buffers.
 */
#include "bytes/line_pipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes/background_writer.h"
#include "tests/memory_streams.h"

namespace {

// Every line put back with its own line end: the output must be the input, byte for byte.
std::string copy_through_pipe(const std::string& input, std::size_t chunk, bool background) {
    MemorySource source;
    source.data = input;
    source.chunk = chunk;
    MemorySink sink;
    BackgroundWriter writer;
    ByteWriter output = background ? start_background_writer(writer, memory_writer(sink), 4096) : memory_writer(sink);
    // Declared after the source, the sink and the writer, so it is destroyed before what it reads
    // and writes through.
    LinePipe pipe;
    open_line_pipe(pipe, memory_reader(source), output);
    Line line;
    while (next_line(pipe, line)) put_line(pipe.output, line, line.end);
    EXPECT_EQ(close_line_pipe(pipe), PassStatus::finished);
    // The pipe is closed first, so that its last lines reach the writer; the sink is complete only
    // once the writer has finished too.
    if (background) {
        EXPECT_TRUE(finish_background_writer(writer));
    }
    return sink.data;
}

}  // namespace

TEST(LinePipe, KeepsEachLineEndAcrossEveryReadAndBufferBoundary) {
    std::string input;
    for (int i = 0; i < 40000; ++i) {
        // "\r\r\n" is two line ends, a lone CR and then an empty line's CR LF; "\n\n" likewise
        // adds an empty line.
        const char* ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\n"};
        input += "line " + std::to_string(i) + ends[i % 5];
        if (i % 5000 == 0) input += std::string(600000, 'x') + "\r";  // longer than a buffer
    }
    // This line comes out with LineEnd::none, and putting it back so must add nothing.
    input += "last line without an end";
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
        for (bool background : {false, true}) {
            if (chunk == 1 && background) continue;  // byte by byte adds nothing but time there
            EXPECT_TRUE(copy_through_pipe(input, chunk, background) == input)
                << "chunk " << chunk << (background ? ", writer thread" : "");
        }
    }
}

TEST(LinePipe, AskedLineEndsReplaceTheLinesOwn) {
    MemorySource source;
    // The lines end in CR, LF, CR LF and nothing; the last one gets a CR LF as well.
    source.data = "a\rb\nc\r\nd";
    MemorySink sink;
    LinePipe pipe;
    open_line_pipe(pipe, memory_reader(source), memory_writer(sink));
    Line line;
    while (next_line(pipe, line)) put_line(pipe.output, line, LineEnd::crlf);
    EXPECT_EQ(close_line_pipe(pipe), PassStatus::finished);
    EXPECT_EQ(line_number(pipe), 4);
    EXPECT_EQ(sink.data, "a\r\nb\r\nc\r\nd\r\n");
}

TEST(LinePipe, UnmarkedRunsCountTheirLinesAcrossEveryReadAndBufferBoundary) {
    std::string input;
    std::vector<long> marked;  // the numbers of the lines that hold the arrow
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n", "\n"};
    for (long i = 1; i <= 30000; ++i) {
        input += (i % 7 == 0 ? "1 --> 2 " : "text ") + std::to_string(i) + ends[i % 5];
        if (i % 7 == 0) marked.push_back(i);
        if (i % 9000 == 0) input += std::string(600000, 'x') + "\n", ++i;  // longer than a buffer
    }
    LineMarks arrow;
    arrow.arrow = true;
    for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{4096}, std::size_t{1} << 20}) {
        MemorySource source;
        source.data = input;
        source.chunk = chunk;
        MemorySink sink;
        LinePipe pipe;
        open_line_pipe(pipe, memory_reader(source), memory_writer(sink));
        std::vector<long> seen;
        long runs = 0;
        Line line;
        while (next_line(pipe, line)) {
            // Asking for the number here makes the pipe count the lines of the runs handed out
            // before this line.
            if (std::string(line.text, line.length).find("-->") != std::string::npos) seen.push_back(line_number(pipe));
            put_line(pipe.output, line, line.end);
            // A run stops before the next marked line, so marked lines come only from next_line.
            if (next_unmarked_lines(pipe, arrow, line)) {
                EXPECT_EQ(std::string(line.text, line.length).find("-->"), std::string::npos) << "chunk " << chunk;
                // A run holds its line ends among its bytes; any other end would add one.
                put_line(pipe.output, line, LineEnd::none);
                ++runs;
            }
        }
        EXPECT_EQ(close_line_pipe(pipe), PassStatus::finished);
        EXPECT_TRUE(sink.data == input) << "chunk " << chunk;
        EXPECT_EQ(seen, marked) << "chunk " << chunk;
        // With tiny chunks hardly any whole line is read ahead, so runs are expected only from
        // 4096 up. Some 4285 marked lines part the text, well over the 1000 asked for.
        if (chunk >= 4096) {
            EXPECT_GT(runs, 1000) << "chunk " << chunk;
        }
    }
}

// Reading ahead: a read that fails far in is still the pass's failed read, and
// a pass that stops at a failed write still waits for the read under way,
// whose buffer goes with the pipe.
TEST(LinePipe, ReadsAheadAndEndsCleanlyOnEitherFailure) {
    std::string input;
    for (int i = 0; input.size() < 6000000; ++i) input += "line " + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        bool read_fails;
        std::size_t sink_room;
        PassStatus status;
    };
    const Case cases[] = {
        {"a read fails at the end", true, std::string::npos, PassStatus::read_failed},
        {"a write fails early", false, 100000, PassStatus::write_failed},
        {"neither", false, std::string::npos, PassStatus::finished},
    };
    for (const Case& c : cases) {
        MemorySource source;
        source.data = input;
        source.fail_at_end = c.read_fails;
        MemorySink sink;
        sink.room = c.sink_room;
        LinePipe pipe;
        open_line_pipe(pipe, memory_reader(source), memory_writer(sink));
        Line line;
        while (next_line(pipe, line)) put_line(pipe.output, line, line.end);
        EXPECT_EQ(close_line_pipe(pipe), c.status) << c.name;
        // Even after a failed read, all that was read must be written. The input ends in CR LF, so
        // no unfinished line is held back by the failure. After a failed write the sink has only a
        // part.
        if (c.status != PassStatus::write_failed) {
            EXPECT_TRUE(sink.data == input) << c.name;
        }
    }
}
