/*
 * Checks that a stream read through a LeadReader comes out unchanged and that read errors are not
 * lost. Memory sources supply data in chosen chunk sizes, and the lengths lie around
 * lead_capacity, where replaying gives way to reading the source.
 */
#include "bytes/lead_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/memory_streams.h"

namespace {

std::string read_all(ByteReader reader, std::size_t capacity) {
    std::string out;
    char buffer[4096];
    for (;;) {
        // The capacity must not exceed the 4096 bytes of buffer.
        long got = reader.read(reader.context, buffer, capacity);
        // The marker follows the bytes that came before the failure, so one comparison checks
        // both.
        if (got <= 0) return got < 0 ? out + "<failed>" : out;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

TEST(LeadReader, HandsOnTheWholeStreamWhateverTheSizes) {
    struct Case {
        std::size_t size;
        std::size_t chunk;
        std::size_t capacity;
    };
    // Shorter than the lead, exactly one lead, and longer, through small and large reads.
    const Case cases[] = {{0, 7, 100}, {10, 3, 4}, {lead_capacity, 1000, 4096}, {lead_capacity + 1, 4096, 1},
                          {3 * lead_capacity + 17, 999, 4096}};
    for (const Case& c : cases) {
        MemorySource source;
        // The letters run a, h, o, v, c and repeat after 26, so a lost or repeated byte shifts the
        // rest and shows up.
        for (std::size_t i = 0; i < c.size; ++i) source.data += static_cast<char>('a' + i * 7 % 26);
        source.chunk = c.chunk;
        auto reader = std::make_unique<LeadReader>();
        ASSERT_TRUE(read_lead(*reader, memory_reader(source)));
        EXPECT_EQ(reader->whole, c.size < lead_capacity) << c.size;  // a full lead has not seen the end
        EXPECT_EQ(std::string(reader->lead, reader->size), source.data.substr(0, lead_capacity));
        EXPECT_EQ(read_all(lead_reader(*reader), c.capacity), source.data) << c.size << " " << c.capacity;
    }
}

TEST(LeadReader, AReadErrorInTheLeadOrAfterItIsReported) {
    MemorySource short_source;
    short_source.data = "1\n00:00:01,000";
    short_source.fail_at_end = true;
    auto early = std::make_unique<LeadReader>();
    EXPECT_FALSE(read_lead(*early, memory_reader(short_source)));

    MemorySource long_source;
    // The lead fills before the failure is reached, so read_lead succeeds. The five bytes beyond
    // it still arrive ahead of the error.
    long_source.data = std::string(lead_capacity + 5, 'x');
    long_source.fail_at_end = true;
    auto late = std::make_unique<LeadReader>();
    ASSERT_TRUE(read_lead(*late, memory_reader(long_source)));
    EXPECT_EQ(read_all(lead_reader(*late), 4096), long_source.data + "<failed>");
}
