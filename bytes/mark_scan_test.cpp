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

// Line by line, as the line reader splits them: what the scan must find at once.
UnmarkedRun split_unmarked(const std::string& data, std::size_t from, std::size_t limit, const LineMarks& marks) {
    UnmarkedRun run{from, 0};
    for (std::size_t at = from;;) {
        std::size_t stop = data.find_first_of("\r\n", at);
        if (stop >= limit) return run;
        std::size_t end = stop + (data[stop] == '\r' && data[stop + 1] == '\n' ? 2 : 1);
        if (end > limit || holds_mark(data.substr(at, stop - at), marks)) return run;
        ++run.lines;
        run.end = at = end;
    }
}

std::vector<LineMarks> every_mark_set() {
    std::vector<LineMarks> sets;
    for (int bits = 0; bits < 16; ++bits) {
        if ((bits & 2) && !(bits & 1)) continue;  // the spaced arrow comes with the arrow
        sets.push_back(LineMarks{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0});
    }
    return sets;
}

}  // namespace

TEST(ScanUnmarkedLines, EndsWhereALineSplitterFindsTheFirstMarkedLine) {
    // Few letters, so that arrows, empty lines and every line end meet often, across the vector's edges.
    const char letters[] = "-->- <0\r\n\n\r\x1A" "abcdefg";
    std::mt19937 random(29);
    for (int round = 0; round < 3000; ++round) {
        std::string data = "x\n";
        std::size_t size = 1 + random() % 300;
        bool sparse = round % 2 == 0;  // long runs of letters, as in real text
        while (data.size() < size + 2) data += letters[sparse ? 12 + random() % 7 : random() % 19];
        if (sparse) {
            for (int k = 0; k < 12; ++k) data[2 + random() % size] = letters[random() % 12];
        }
        data += '\n';
        for (const LineMarks& marks : every_mark_set()) {
            for (std::size_t limit : {data.size() - 1, 2 + random() % (size + 1)}) {
                UnmarkedRun expected = split_unmarked(data, 2, limit, marks);
                UnmarkedRun fast = scan_unmarked_lines(data.data(), 2, limit, marks);
                UnmarkedRun slow = scan_unmarked_bytes(data.data(), 2, limit, marks, UnmarkedRun{2, 0});
                std::string where = "round " + std::to_string(round) + ", limit " + std::to_string(limit);
                EXPECT_EQ(fast.end, expected.end) << where;
                EXPECT_EQ(fast.lines, expected.lines) << where;
                EXPECT_EQ(slow.end, expected.end) << where;
                EXPECT_EQ(slow.lines, expected.lines) << where;
            }
        }
    }
}
