/*
 * Runs the background writer against a sink in memory and compares what arrives with what was
 * given. The cases cover direct writes, copied blocks and lent bytes, and sinks with too little
 * room to take everything. Since work may be done on another thread, contents are checked only
 * after finishing, which waits for all jobs.
 */
#include "bytes/background_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/memory_streams.h"

namespace {

// Small enough that a few short writes cross several block ends.
const std::size_t block = 16;

std::string numbered_bytes(std::size_t size) {
    std::string bytes;
    // The letters repeat after 26 while blocks hold 16, so neighbouring blocks differ: the first
    // starts with a, the second with q. Swapped blocks would therefore show.
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 26);
    return bytes;
}

struct Outcome {
    std::vector<bool> writes;  // what each write said
    bool finished;
};

// Cuts the pieces from bytes one after another, so their sum must not exceed its length. It goes
// on after a failed write and always finishes, which ends the thread before writer goes out of
// scope.
Outcome write_pieces(MemorySink& sink, const std::string& bytes, const std::vector<std::size_t>& pieces) {
    BackgroundWriter writer;
    ByteWriter background = start_background_writer(writer, memory_writer(sink), block);
    Outcome outcome;
    std::size_t at = 0;
    for (std::size_t size : pieces) {
        outcome.writes.push_back(background.write(background.context, bytes.data() + at, size));
        at += size;
    }
    outcome.finished = finish_background_writer(writer);
    return outcome;
}

}  // namespace

TEST(BackgroundWriter, HandsOnEveryByteInOrder) {
    struct Case {
        const char* name;
        std::vector<std::size_t> pieces;
    };
    // The sizes pick different paths: up to 16 bytes in all stay direct, 16 and 1 make the blocks
    // for a single byte, and 100 at once fills six blocks and leaves 4 for the finish.
    const Case cases[] = {
        {"nothing", {}},
        {"less than a block", {5}},
        {"exactly a block", {16}},
        {"one byte past a block", {16, 1}},
        {"many blocks in one write", {100}},
        {"small writes across block ends", {7, 7, 7, 7, 7, 0, 3, 30, 1}},
        {"a thousand blocks", std::vector<std::size_t>(1000, 16)},
    };
    for (const Case& c : cases) {
        std::size_t total = 0;
        for (std::size_t size : c.pieces) total += size;
        std::string bytes = numbered_bytes(total);
        MemorySink sink;
        Outcome outcome = write_pieces(sink, bytes, c.pieces);
        EXPECT_TRUE(outcome.finished) << c.name;
        EXPECT_EQ(sink.data, bytes) << c.name;
    }
}

TEST(BackgroundWriter, ReportsAFailedWrite) {
    struct Case {
        const char* name;
        std::size_t room;
        std::vector<std::size_t> pieces;
    };
    // In the first case 16 bytes go direct and 8 wait in a block, 24 against a room of 20. In the
    // last, two blocks make 32 and fit, but the third would make 48 against 40.
    const Case cases[] = {
        // Only the last, partly filled block is written by the finish.
        {"in the last block", 20, {16, 8}},
        {"in the first block", 0, {16, 16, 16}},
        {"in the middle", 40, {100, 100}},
    };
    for (const Case& c : cases) {
        MemorySink sink;
        sink.room = c.room;
        Outcome outcome = write_pieces(sink, numbered_bytes(200), c.pieces);
        EXPECT_FALSE(outcome.finished) << c.name;
        // Only an upper bound, so the test does not depend on how much of the failing write is
        // kept.
        EXPECT_LE(sink.data.size(), c.room) << c.name;
    }
}

TEST(BackgroundWriter, StopsTakingBytesOnceAWriteHasFailed) {
    // The thread's failure is seen at the latest when the caller hands over the next block.
    MemorySink sink;
    // With no room the first 16 bytes, written directly, already fail, and every later piece fills
    // a block whose hand-over reports it.
    sink.room = 0;
    Outcome outcome = write_pieces(sink, numbered_bytes(64), {16, 16, 16, 16});
    EXPECT_FALSE(outcome.writes.back());
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(sink.data, "");
}

TEST(BackgroundWriter, KeepsTheOrderOfCopiedAndLentBytes) {
    MemorySink sink;
    BackgroundWriter writer;
    ByteWriter background = start_background_writer(writer, memory_writer(sink), block);
    const std::string lent_first = "<lent, the first>", lent_second = "<lent, the second>";
    std::string copied = numbered_bytes(40);
    std::uint64_t first = 0, second = 0;
    // These 2 bytes go direct. The 17 lent next pass the limit of 16 and are queued, the 40 copied
    // fill two blocks and leave 8, which must be sent before the second loan; z is left to the
    // finish.
    EXPECT_TRUE(background.write(background.context, "ab", 2));
    EXPECT_TRUE(background.lend(background.context, lent_first.data(), lent_first.size(), first));
    EXPECT_TRUE(background.write(background.context, copied.data(), copied.size()));
    EXPECT_TRUE(background.lend(background.context, lent_second.data(), lent_second.size(), second));
    EXPECT_TRUE(background.write(background.context, "z", 1));
    EXPECT_LT(first, second);
    EXPECT_TRUE(finish_background_writer(writer));
    EXPECT_EQ(sink.data, "ab" + lent_first + copied + lent_second + "z");
}

TEST(BackgroundWriter, HasWrittenLentBytesOnceTheyAreReturned) {
    // Once wait_returned has seen the ticket, the lender may write over its bytes.
    MemorySink sink;
    BackgroundWriter writer;
    ByteWriter background = start_background_writer(writer, memory_writer(sink), block);
    std::string expected;
    for (int round = 0; round < 100; ++round) {
        // From 50 bytes up, a loan is always larger than a block, so none is written directly and
        // each goes through the queue.
        std::string lent = numbered_bytes(static_cast<std::size_t>(50 + round));
        std::uint64_t ticket = 0;
        ASSERT_TRUE(background.lend(background.context, lent.data(), lent.size(), ticket));
        ASSERT_TRUE(background.wait_returned(background.context, ticket));
        expected += lent;
        // If the sink were still to read the loan after its return, these marks would turn up in
        // the data.
        lent.assign(lent.size(), '#');
    }
    EXPECT_TRUE(finish_background_writer(writer));
    EXPECT_EQ(sink.data, expected);
}

TEST(BackgroundWriter, ReportsAFailedWriteOfLentBytes) {
    MemorySink sink;
    sink.room = 10;
    BackgroundWriter writer;
    ByteWriter background = start_background_writer(writer, memory_writer(sink), block);
    std::string lent = numbered_bytes(30);
    std::uint64_t ticket = 0;
    // The result is not checked, because lend returns before this job's failure can be known; the
    // ticket brings it.
    background.lend(background.context, lent.data(), lent.size(), ticket);
    EXPECT_FALSE(background.wait_returned(background.context, ticket));
    EXPECT_FALSE(finish_background_writer(writer));
}
