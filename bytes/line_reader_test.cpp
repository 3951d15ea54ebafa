/*
 * Checks what read_line hands out against lists built by hand, reading strings in memory in chunks
 * and blocks small enough to cut lines anywhere. Three tests go through split, which drops the
 * last status; the tests of a read error and of the line limit call read_line themselves to see
 * it. One test hooks into before_refill to check that text handed out stays in place while the
 * reader moves between its two buffers.
 */
#include "bytes/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/memory_streams.h"

namespace {

// Copies each line at once, as later moves write over its bytes. The loop stops at the end and at
// a failure alike, so the result does not tell them apart; a block below 16 bytes is raised to 16
// by make_line_reader.
std::vector<std::string> split(const std::string& data, std::size_t chunk, std::size_t block) {
    MemorySource source;
    source.data = data;
    source.chunk = chunk;
    LineReader reader = make_line_reader(memory_reader(source), block);
    std::vector<std::string> lines;
    Line line;
    while (read_line(reader, line) == LineStatus::line) lines.emplace_back(line.text, line.length);
    return lines;
}

}  // namespace

TEST(ReadLine, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        std::string data;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"a\r\rb\r\n", {"a", "", "b"}},
        {"no end", {"no end"}},
        {"\n\n", {"", ""}},
        {"", {}},
        {"a\nb\x1A" "c\nd\n", {"a", "b"}},
        {std::string("n\0ul\nx", 6), {std::string("n\0ul", 4), "x"}},
    };
    // Every chunk size puts a block end at every place, a CR LF pair split included.
    for (const Case& c : cases) {
        // With chunk 1, "a\r\nb\r\n" is first read up to the CR: read_line_at_edge has to read the
        // LF before it hands out "a", or an empty line would follow.
        for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
            EXPECT_EQ(split(c.data, chunk, 16), c.lines) << "chunk " << chunk;
        }
    }
}

TEST(ReadLine, FindsTheLineEndAtAnyPlaceOfALongLine) {
    // Tabs and other control bytes lie close to the line ends in value but end nothing.
    const std::string others[] = {"\t", std::string(1, '\0'), "\x19", "\x1B", "\x0B", "\x0C", "\xFF"};
    for (std::size_t place = 0; place < 200; ++place) {
        std::string text(place, 'x');
        EXPECT_EQ(split(text + "\ny", 1 << 20, 4096), (std::vector<std::string>{text, "y"})) << "LF at " << place;
        EXPECT_EQ(split(text + "\r\ny", 1 << 20, 4096), (std::vector<std::string>{text, "y"})) << "CR LF at " << place;
        // The text before a 0x1A is a last line without a line end; at place 0 nothing is left,
        // and read_line gives the end, not an empty line.
        std::vector<std::string> before_end_of_text;
        if (place > 0) before_end_of_text.push_back(text);
        EXPECT_EQ(split(text + "\x1Ay\n", 1 << 20, 4096), before_end_of_text) << "0x1A at " << place;
        for (const std::string& other : others) {
            EXPECT_EQ(split(text + other + "y\n", 1 << 20, 4096), (std::vector<std::string>{text + other + "y"}))
                << "byte " << static_cast<int>(static_cast<unsigned char>(other[0])) << " at " << place;
        }
    }
}

TEST(ReadLine, HandsOutALineLongerThanTheBufferWhole) {
    // Held whole with its CR LF, this takes 10002 bytes, so the buffers double from 16 up to
    // 16384.
    std::string drawing(10000, 'm');
    std::vector<std::string> expected = {"x", drawing, "y"};
    EXPECT_EQ(split("x\r\n" + drawing + "\r\ny", 1000, 16), expected);
}

struct HandedOut {
    const char* text;
    std::string bytes;
    int move;  // moves of the reader before it was handed out
};

struct MoveCheck {
    std::vector<HandedOut> lines;
    int moves = 0;
    int broken = 0;
};

// Before each move, every line handed out since the move before the last
// must still stand where it was handed out.
void check_lines_still_there(void* context) {
    MoveCheck& check = *static_cast<MoveCheck*>(context);
    for (const HandedOut& line : check.lines) {
        // A line handed out after 3 moves is compared before the fourth move and before the fifth,
        // which writes over its buffer, and not after that. The count is tested first, so that
        // text is not read through a pointer whose buffer may be gone.
        if (line.move + 2 > check.moves && std::string(line.text, line.bytes.size()) != line.bytes) ++check.broken;
    }
    ++check.moves;
}

TEST(ReadLine, KeepsLinesWhereTheyAreUntilItLeavesTheNextBuffer) {
    std::string data;
    // Lengths run from 0 to 36 before the CR LF, so the 16-byte buffers also have to grow while
    // their lines are watched.
    for (int i = 0; i < 200; ++i) data += std::string(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26)) + "\r\n";
    MemorySource source;
    source.data = data;
    source.chunk = 7;
    LineReader reader = make_line_reader(memory_reader(source), 16);
    MoveCheck check;
    reader.before_refill = check_lines_still_there;
    reader.refill_context = &check;
    Line line;
    while (read_line(reader, line) == LineStatus::line) {
        // read_line may itself move before it hands out a line, so the moves are read after it
        // returns.
        check.lines.push_back({line.text, std::string(line.text, line.length), check.moves});
    }
    EXPECT_EQ(check.lines.size(), 200u);
    EXPECT_GT(check.moves, 50);
    EXPECT_EQ(check.broken, 0);
}

TEST(ReadLine, ReportsAReadError) {
    MemorySource source;
    source.data = "a\nb";
    source.fail_at_end = true;
    LineReader reader = make_line_reader(memory_reader(source), 16);
    Line line;
    ASSERT_EQ(read_line(reader, line), LineStatus::line);
    // "b" has no line end, and as the source fails instead of ending, it is not handed out as a
    // last line.
    EXPECT_EQ(read_line(reader, line), LineStatus::failed);
}

TEST(ReadLine, ALineLongerThanTheLimitFailsTheReadAndOneThatFitsIsHandedOutWhole) {
    const std::size_t limit = 64;
    struct Case {
        std::string data;
        std::vector<std::string> lines;  // before the end, or before the failure
        LineFault fault;
    };
    const std::string fits(limit - 1, 'x');   // with its LF, the limit
    // These 64 bytes fill a buffer of the limit's size with no line end among them, so it may not
    // grow and the read fails; the 63 of fits leave room for the LF.
    const std::string longer(limit, 'x');     // with its LF, a byte more
    const std::string longest(limit - 2, 'x');  // with CR LF, the limit
    const Case cases[] = {
        {fits + "\nb\n", {fits, "b"}, LineFault::none},
        {longest + "\r\nb\r\n", {longest, "b"}, LineFault::none},
        {"a\n" + fits + "\n" + fits + "\n", {"a", fits, fits}, LineFault::none},
        {longer + "\nb\n", {}, LineFault::too_long},
        {fits + "x\r\n", {}, LineFault::too_long},
        {"a\nb\n" + longer + longer + "\n", {"a", "b"}, LineFault::too_long},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            MemorySource source;
            source.data = c.data;
            source.chunk = chunk;
            // Blocks of 16 bytes grow to the limit: 16, 32, 64.
            LineReader reader = make_line_reader(memory_reader(source), 16);
            reader.line_limit = limit;
            std::vector<std::string> lines;
            Line line;
            LineStatus status;
            while ((status = read_line(reader, line)) == LineStatus::line) lines.emplace_back(line.text, line.length);
            EXPECT_EQ(lines, c.lines) << c.data.size() << " bytes, chunk " << chunk;
            EXPECT_EQ(status, c.fault == LineFault::none ? LineStatus::end : LineStatus::failed) << c.data.size();
            EXPECT_EQ(reader.fault, c.fault) << c.data.size();
            EXPECT_LE(reader.buffers[0].size, limit);
            EXPECT_LE(reader.buffers[1].size, limit);
        }
    }
}
