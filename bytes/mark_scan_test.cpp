#include "bytes/mark_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

bool holds(const std::string& text, const char* pattern) {
    return text.find(pattern) != std::string::npos;
}

bool holds_mark(const std::string& text, const LineMarks& marks) {
    if (holds(text, "\x1A")) return true;
    for (std::size_t at = text.find('<'); marks.less_than_digit && at != std::string::npos; at = text.find('<', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') return true;
    }
    if (marks.arrow && (holds(text, "-->") || (marks.spaced_arrow && holds(text, "- >")))) return true;
    return marks.empty_line && text.empty();
}

struct SplitLine {
    std::size_t start, end;  // end: one past its line end
    bool marked;
};

// Line by line, as the line reader splits them: what the scans must agree with.
std::vector<SplitLine> split_lines(const std::string& data, std::size_t from, const LineMarks& marks) {
    std::vector<SplitLine> lines;
    for (std::size_t at = from; at < data.size();) {
        std::size_t stop = data.find_first_of("\r\n", at);
        std::size_t end = stop + (data[stop] == '\r' && stop + 1 < data.size() && data[stop + 1] == '\n' ? 2 : 1);
        lines.push_back(SplitLine{at, end, holds_mark(data.substr(at, stop - at), marks)});
        at = end;
    }
    return lines;
}

std::vector<LineMarks> every_mark_set() {
    std::vector<LineMarks> sets;
    for (int bits = 0; bits < 16; ++bits) {
        if ((bits & 2) && !(bits & 1)) continue;  // the spaced arrow comes with the arrow
        sets.push_back(LineMarks{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0});
    }
    return sets;
}

// Few letters, so that arrows, empty lines and every line end meet often, across the vector's edges.
std::string random_text(std::mt19937& random, int round) {
    const char letters[] = "-->- <0\r\n\n\r\x1A" "abcdefg";
    std::string data = "x\n";
    std::size_t size = 1 + random() % 300;
    bool sparse = round % 2 == 0;  // long runs of letters, as in real text
    while (data.size() < size + 2) data += letters[sparse ? 12 + random() % 7 : random() % 19];
    if (sparse) {
        for (int k = 0; k < 12; ++k) data[2 + random() % size] = letters[random() % 12];
    }
    return data + '\n';
}

}  // namespace

TEST(FindMark, StopsInTheFirstLineALineSplitterFindsMarked) {
    std::mt19937 random(29);
    for (int round = 0; round < 3000; ++round) {
        std::string data = random_text(random, round);
        for (const LineMarks& marks : every_mark_set()) {
            std::vector<SplitLine> lines = split_lines(data, 2, marks);
            for (std::size_t limit : {data.size() - 1, 2 + random() % (data.size() - 2)}) {
                std::size_t fast = find_mark(data.data(), 2, limit, marks);
                std::string where = "round " + std::to_string(round) + ", limit " + std::to_string(limit);
                EXPECT_EQ(fast, find_mark_bytes(data.data(), 2, limit, marks)) << where;
                std::size_t end = 2 + random() % (limit - 1);
                EXPECT_EQ(find_mark_before(data.data(), 2, end, limit, marks), find_mark_bytes(data.data(), 2, end, marks))
                    << where << ", end " << end;
                const SplitLine* first = nullptr;
                for (const SplitLine& line : lines) {
                    if (line.marked && line.start < limit) {
                        first = &line;
                        break;
                    }
                }
                // A mark ends in its line or, an empty line's, at the line's own end.
                if (fast < limit) {
                    ASSERT_NE(first, nullptr) << where;
                    EXPECT_TRUE(fast >= first->start && fast < first->end) << where;
                } else if (first != nullptr) {
                    EXPECT_GE(first->end, limit) << where;
                }
            }
        }
    }
}

TEST(LineScans, FindLineStartsAndCountLineEndsAsALineSplitter) {
    std::mt19937 random(31);
    for (int round = 0; round < 2000; ++round) {
        std::string data = random_text(random, round);
        std::vector<SplitLine> lines = split_lines(data, 2, LineMarks{});
        long ended = 0;
        for (const SplitLine& line : lines) {
            std::string where = "round " + std::to_string(round) + ", line at " + std::to_string(line.start);
            EXPECT_EQ(count_line_ends(data.data(), 2, line.start), ended) << where;
            EXPECT_EQ(count_line_ends_bytes(data.data(), 2, line.start), ended) << where;
            ++ended;
            // Any place in the line, its line end's first byte included, is in it.
            std::size_t last = line.end - 1 - (line.end - line.start >= 2 && data[line.end - 2] == '\r' ? 1 : 0);
            for (std::size_t at = line.start; at <= last && at < data.size() - 1; ++at) {
                EXPECT_EQ(line_start_before(data.data(), 2, at), line.start) << where << ", at " << at;
                EXPECT_EQ(line_start_before_bytes(data.data(), 2, at), line.start) << where << ", at " << at;
            }
            // At the LF of a CR LF the next line begins past it, in a whole step as in a byte loop.
            if (line.end - line.start >= 2 && data[line.end - 2] == '\r' && data[line.end - 1] == '\n') {
                EXPECT_EQ(line_start_before(data.data(), 2, line.end - 1), line.end) << where;
                EXPECT_EQ(line_start_before_bytes(data.data(), 2, line.end - 1), line.end) << where;
            }
        }
    }
}

TEST(LineScans, CountLineEndsOverManyBlocks) {
    std::mt19937 random(37);
    std::string data = "x\n";
    const char* const ends[] = {"\n", "\r\n", "\r"};
    long lines = 0;
    while (data.size() < 100000) {
        data += std::string(1 + random() % 40, 'a') + ends[random() % 3];
        ++lines;
    }
    EXPECT_EQ(count_line_ends(data.data(), 2, data.size()), lines);
    EXPECT_EQ(count_line_ends_bytes(data.data(), 2, data.size()), lines);
}

// Nothing but line ends, so that each byte's count reaches its most before the counts are summed.
TEST(LineScans, CountLineEndsWhenEveryByteEndsALine) {
    const std::size_t ends = 64 * 255 + 65;
    struct Case {
        const char* end;
        std::size_t size;
    };
    for (const Case& c : {Case{"\n", 1}, Case{"\r", 1}, Case{"\r\n", 2}}) {
        std::string data = "x\n";
        for (std::size_t i = 0; i < ends; ++i) data.append(c.end, c.size);
        EXPECT_EQ(count_line_ends(data.data(), 2, data.size()), static_cast<long>(ends)) << c.size;
    }
}
