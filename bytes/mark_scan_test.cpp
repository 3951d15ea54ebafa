#include "bytes/mark_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

bool holds(const std::string& text, const char* pattern) {
    return text.find(pattern) != std::string::npos;
}

// Takes a line without its line end. 0x1A marks it whatever the set, and the spaced arrow counts
// only together with the arrow, as in is_mark_end.
bool holds_mark(const std::string& text, const LineMarks& marks) {
    if (holds(text, "\x1A")) return true;
    // Goes on past a '<' with no digit after it, since a later one may have it, as in "<a<1".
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
        // Always finds a line end, as the data must end in one; random_text sees to that.
        std::size_t stop = data.find_first_of("\r\n", at);
        // A CR LF is stepped over as one end: in "a\r\nb\n" the first line stops at 1 and ends at
        // 3.
        std::size_t end = stop + (data[stop] == '\r' && stop + 1 < data.size() && data[stop + 1] == '\n' ? 2 : 1);
        lines.push_back(SplitLine{at, end, holds_mark(data.substr(at, stop - at), marks)});
        at = end;
    }
    return lines;
}

std::vector<LineMarks> every_mark_set() {
    std::vector<LineMarks> sets;
    // Each bit sets one field in the order LineMarks declares them. Four of the 16 patterns are
    // skipped, which leaves 12 sets.
    for (int bits = 0; bits < 16; ++bits) {
        if ((bits & 2) && !(bits & 1)) continue;  // the spaced arrow comes with the arrow
        sets.push_back(LineMarks{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0});
    }
    return sets;
}

// Few letters, so that arrows, empty lines and every line end meet often, across the vector's edges.
std::string random_text(std::mt19937& random, int round) {
    // Places 0 to 11 hold the bytes of marks and line ends, 12 to 18 the plain letters; the picks
    // below depend on this split.
    const char letters[] = "-->- <0\r\n\n\r\x1A" "abcdefg";
    std::string data = "x\n";
    std::size_t size = 1 + random() % 300;
    bool sparse = round % 2 == 0;  // long runs of letters, as in real text
    while (data.size() < size + 2) data += letters[sparse ? 12 + random() % 7 : random() % 19];
    if (sparse) {
        // Starts at 2 to leave the opening "x\n" whole.
        for (int k = 0; k < 12; ++k) data[2 + random() % size] = letters[random() % 12];
    }
    return data + '\n';
}

// A line of random text to look at from a random place, up to a limit that is sometimes
// short of the text's end, and where the line ends by hand: its first LF, CR or 0x1A.
struct LineCase {
    std::string data;
    std::size_t from, limit, end;
    std::string where;
};

LineCase random_line_case(std::mt19937& random, int round) {
    LineCase c;
    c.data = random_text(random, round);
    c.from = 2 + random() % (c.data.size() - 3);
    c.limit = round % 3 == 0 ? c.from + random() % (c.data.size() - c.from) : c.data.size() - 1;
    c.end = std::min(c.limit, c.data.find_first_of(std::string("\r\n\x1A", 3), c.from));
    c.where = "round " + std::to_string(round) + ", from " + std::to_string(c.from);
    return c;
}

// A scan stops in the first marked line that a line splitter finds starting before the limit
// (a mark ends in its line or, an empty line's, at the line's own end), or at the limit when
// there is none.
void expect_in_first_marked_line(std::size_t found, const std::vector<SplitLine>& lines, std::size_t limit,
                                 const std::string& where) {
    const SplitLine* first = nullptr;
    for (const SplitLine& line : lines) {
        if (line.marked && line.start < limit) {
            first = &line;
            break;
        }
    }
    if (found < limit) {
        ASSERT_NE(first, nullptr) << where;
        EXPECT_TRUE(found >= first->start && found < first->end) << where;
    } else if (first != nullptr) {
        EXPECT_GE(first->end, limit) << where;
    }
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
                expect_in_first_marked_line(fast, lines, limit, where);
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
        // At least one letter stands before each end, so a CR is never joined to the next line's
        // LF and each turn adds exactly one line end.
        data += std::string(1 + random() % 40, 'a') + ends[random() % 3];
        ++lines;
    }
    EXPECT_EQ(count_line_ends(data.data(), 2, data.size()), lines);
    EXPECT_EQ(count_line_ends_bytes(data.data(), 2, data.size()), lines);
}

// Nothing but line ends, so that each byte's count reaches its most before the counts are summed.
TEST(LineScans, CountLineEndsWhenEveryByteEndsALine) {
    // This is 16385, more than 64 byte-wide counts of at most 255 can hold together, so a count
    // kept in bytes must be summed on the way.
    const std::size_t ends = 64 * 255 + 65;
    struct Case {
        const char* end;
        std::size_t size;
    };
    // The CR LF case has twice the bytes but the same number of ends, so its CRs must not be
    // counted.
    for (const Case& c : {Case{"\n", 1}, Case{"\r", 1}, Case{"\r\n", 2}}) {
        std::string data = "x\n";
        for (std::size_t i = 0; i < ends; ++i) data.append(c.end, c.size);
        EXPECT_EQ(count_line_ends(data.data(), 2, data.size()), static_cast<long>(ends)) << c.size;
    }
}

TEST(CueTextMarks, FindTheCuesMarkAndAfterAnEmptyLineTheNextArrowAsTheBytesDo) {
    std::mt19937 random(41);
    const LineMarks in_cue{true, false, true, true}, arrows{true, false, false, false};
    for (int round = 0; round < 3000; ++round) {
        std::string data = random_text(random, round);
        std::size_t from = 2, limit = round % 3 == 0 ? 2 + random() % (data.size() - 2) : data.size() - 1;
        std::string where = "round " + std::to_string(round) + ", limit " + std::to_string(limit);
        CueTextMarks fast = find_cue_text_marks(data.data(), from, limit);
        CueTextMarks bytes = find_cue_text_marks_bytes(data.data(), from, limit);
        EXPECT_EQ(fast.mark, bytes.mark) << where;
        EXPECT_EQ(fast.arrow, bytes.arrow) << where;
        EXPECT_EQ(bytes.mark, find_mark_bytes(data.data(), from, limit, in_cue)) << where;
        if (bytes.mark == limit || (data[bytes.mark] != '\n' && data[bytes.mark] != '\r')) {
            EXPECT_EQ(bytes.arrow, limit) << where;
            continue;
        }
        // The first line after the empty line that holds an arrow or a 0x1A holds the arrow found.
        std::size_t next = bytes.mark + (data.compare(bytes.mark, 2, "\r\n") == 0 ? 2 : 1);
        expect_in_first_marked_line(bytes.arrow, split_lines(data, next, arrows), limit, where);
    }
}

TEST(CueLineMarks, FindTheLinesEndItsArrowAndEachLessThanBeforeADigit) {
    std::mt19937 random(43);
    for (int round = 0; round < 3000; ++round) {
        LineCase line_case = random_line_case(random, round);
        const std::string& data = line_case.data;
        const std::size_t from = line_case.from, limit = line_case.limit, end = line_case.end;
        const std::string& where = line_case.where;
        // By hand: a '>' after two '-'; a '<' before a digit.
        bool arrow = false;
        std::vector<std::size_t> expected;
        for (std::size_t at = from; at < end; ++at) {
            arrow = arrow || (data[at] == '>' && data[at - 1] == '-' && data[at - 2] == '-');
            if (data[at] == '<' && data[at + 1] >= '0' && data[at + 1] <= '9') expected.push_back(at);
        }
        for (int most : {64, 2}) {
            std::size_t places[64], byte_places[64];
            CueLineMarks fast = find_cue_line_marks(data.data(), from, limit, places, most);
            CueLineMarks bytes = find_cue_line_marks_bytes(data.data(), from, limit, byte_places, most);
            for (const CueLineMarks& line : {fast, bytes}) {
                EXPECT_EQ(line.end, end) << where;
                EXPECT_EQ(line.arrow, arrow) << where;
                EXPECT_EQ(line.count, static_cast<int>(expected.size())) << where;
            }
            int listed = std::min(most, static_cast<int>(expected.size()));
            for (int i = 0; i < listed; ++i) {
                EXPECT_EQ(places[i], expected[i]) << where << ", place " << i;
                EXPECT_EQ(byte_places[i], expected[i]) << where << ", place " << i;
            }
        }
    }
}

TEST(TimingLineRest, EndsAtTheLinesEndAndThenLooksAtTheCueAsTheBytesDo) {
    std::mt19937 random(47);
    for (int round = 0; round < 3000; ++round) {
        LineCase line_case = random_line_case(random, round);
        const std::string& data = line_case.data;
        const std::size_t from = line_case.from, limit = line_case.limit, end = line_case.end;
        const std::string& where = line_case.where;
        TimingLineRest fast = find_timing_line_rest(data.data(), from, limit);
        TimingLineRest bytes = find_timing_line_rest_bytes(data.data(), from, limit);
        EXPECT_EQ(fast.end, end) << where;
        EXPECT_EQ(bytes.end, end) << where;
        EXPECT_EQ(fast.text.mark, bytes.text.mark) << where;
        EXPECT_EQ(fast.text.arrow, bytes.text.arrow) << where;
        if (end == limit || data[end] == '\x1A') {
            EXPECT_EQ(bytes.text.mark, limit) << where;
            continue;
        }
        std::size_t next = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        CueTextMarks text = find_cue_text_marks_bytes(data.data(), next, limit);
        EXPECT_EQ(bytes.text.mark, text.mark) << where;
        EXPECT_EQ(bytes.text.arrow, text.arrow) << where;
    }
}
