#include "bytes/line_pipe.h"

#include <gtest/gtest.h>

#include <string>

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
    LinePipe pipe;
    open_line_pipe(pipe, memory_reader(source), output);
    Line line;
    while (next_line(pipe, line)) put_line(pipe.output, line, line.end);
    EXPECT_EQ(close_line_pipe(pipe), PassStatus::finished);
    if (background) {
        EXPECT_TRUE(finish_background_writer(writer));
    }
    return sink.data;
}

}  // namespace

TEST(LinePipe, KeepsEachLineEndAcrossEveryReadAndBufferBoundary) {
    std::string input;
    for (int i = 0; i < 40000; ++i) {
        const char* ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\n"};
        input += "line " + std::to_string(i) + ends[i % 5];
        if (i % 5000 == 0) input += std::string(600000, 'x') + "\r";  // longer than a buffer
    }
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
    source.data = "a\rb\nc\r\nd";
    MemorySink sink;
    LinePipe pipe;
    open_line_pipe(pipe, memory_reader(source), memory_writer(sink));
    Line line;
    while (next_line(pipe, line)) put_line(pipe.output, line, LineEnd::crlf);
    EXPECT_EQ(close_line_pipe(pipe), PassStatus::finished);
    EXPECT_EQ(pipe.line_number, 4);
    EXPECT_EQ(sink.data, "a\r\nb\r\nc\r\nd\r\n");
}
