/*
 * Checks what shift a hard or soft table gives an event's start, and how a table is read from
 * text. The rule tests build a table in memory, wrap it in a rule and compare shift_for_start with
 * worked numbers or with a plain scan of the segments. The reader tests send a string through
 * read_shift_table and compare status, points, line number and lines_ignored. Times are in
 * milliseconds, so 0:01:00.00 is 60000. Asking a table rule can change its last_segment, so a test
 * that wants an independent answer makes a new rule.
 */
#include "retime/shift_table.h"

#include "retime/shift_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/memory_streams.h"

namespace {

// The list may hold at most most_table_lines points, the size of the array filled here. Its order
// is kept unchecked, so the was times must never go down, or the binary search behind the rules
// has no meaning.
ShiftTable table_of(const std::vector<ShiftPoint>& points) {
    ShiftTable table;
    for (const ShiftPoint& point : points) table.points[table.count++] = point;
    return table;
}

TableLoad load_text(const std::string& text) {
    MemorySource source;
    source.data = text;
    return read_shift_table(memory_reader(source));
}

// Points one minute apart, each moved by one second: i = 49 gives "0:49:00.00 - 0:49:01.00". A
// count up to 60 keeps the minutes within 59; such a line takes 25 bytes with its line end and
// terminating zero.
std::string point_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "0:%02d:00.00 - 0:%02d:01.00\n", i, i);
        text += line;
    }
    return text;
}

// Each asked afresh, with no last segment to try first.
TimeValue hard_shift(const ShiftTable& table, TimeValue start) {
    // A new rule's last_segment is 0, so the first segment is tried before the search.
    ShiftRule rule = hard_table_rule(table);
    return shift_for_start(rule, start);
}

// Starts at or beyond the end points are answered without a segment, so the interpolation only
// sees starts strictly between them.
TimeValue soft_shift(const ShiftTable& table, TimeValue start) {
    ShiftRule rule = soft_table_rule(table);
    return shift_for_start(rule, start);
}

}  // namespace

TEST(ShiftRules, GiveTheShiftOfEachStart) {
    // At 90000, halfway, the soft target is 62000 + 64000 / 2 = 94000, a shift of 4000. At 120000
    // the hard rule still gives 2000, as a segment includes its end; the last point's own 6000
    // shows only in the soft rule.
    const ShiftTable table_a = table_of({{60000, 62000}, {120000, 126000}});
    const ShiftTable truncation = table_of({{0, 0}, {60000, 19000}});
    // One point makes no segment, so the hard shift is 0 even on the point itself, while the soft
    // rule uses its 5000 everywhere.
    const ShiftTable one_point = table_of({{60000, 65000}});
    const ShiftTable three_points = table_of({{10000, 11000}, {20000, 23000}, {30000, 30000}});
    struct Case {
        const char* table_name;
        const ShiftTable* table;
        TimeValue start;
        TimeValue hard;
        TimeValue soft;
    };
    const Case cases[] = {
        {"A", &table_a, 30000, 0, 2000},
        {"A", &table_a, 60000, 2000, 2000},
        {"A", &table_a, 90000, 2000, 4000},
        {"A", &table_a, 120000, 2000, 6000},
        {"A", &table_a, 150000, 0, 6000},
        // the target 9.5 ms less the start is -20.5: the shift is truncated to -20
        {"truncation", &truncation, 30, 0, -20},
        {"one point", &one_point, 0, 0, 5000},
        {"one point", &one_point, 60000, 0, 5000},
        {"one point", &one_point, 9000000, 0, 5000},
        {"three points", &three_points, 20000, 1000, 3000},
        {"three points", &three_points, 25000, 3000, 1500},
        {"three points", &three_points, 30000, 3000, 0},
        {"three points", &three_points, 5000, 0, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hard_shift(*c.table, c.start), c.hard) << "hard, table " << c.table_name << ", start " << c.start;
        EXPECT_EQ(soft_shift(*c.table, c.start), c.soft) << "soft, table " << c.table_name << ", start " << c.start;
    }
}

// At 20000 the search stops at the first of the equal points, so segment 0 answers; 25000 falls in
// segment 2. The empty segment between the equal points must not be chosen, as the soft rule
// divides by a segment's length.
TEST(ShiftRules, EqualNeighboursTakeTheFirstMatchingSegment) {
    const ShiftTable table = table_of({{10000, 11000}, {20000, 22000}, {20000, 25000}, {30000, 30000}});
    EXPECT_EQ(hard_shift(table, 20000), 1000);
    EXPECT_EQ(hard_shift(table, 25000), 5000);
    EXPECT_EQ(soft_shift(table, 20000), 2000);
    EXPECT_EQ(soft_shift(table, 25000), 2500);
}

// The hard rule as defined: the difference of the first point i with
// was[i] <= start <= was[i + 1], or 0 when there is none.
TimeValue hard_shift_by_definition(const ShiftTable& table, TimeValue start) {
    // A plain scan from the front, sharing no code with the binary search it is compared with. The
    // bound i + 1 < count makes tables of no or one point give 0.
    for (int i = 0; i + 1 < table.count; ++i) {
        if (table.points[i].was <= start && start <= table.points[i + 1].was) {
            return table.points[i].became - table.points[i].was;
        }
    }
    return 0;
}

TEST(ShiftRules, FindTheFirstMatchingSegmentAroundEveryPoint) {
    // Equal was times stand at the head, in the middle, at the end and throughout a table, where a
    // search could pick the wrong one of several segments.
    const std::vector<std::vector<ShiftPoint>> tables = {
        {{1000, 1500}},
        {{1000, 1500}, {3000, 2000}},
        {{1000, 1100}, {1000, 1200}, {2000, 2300}, {3000, 3400}},
        {{1000, 1100}, {2000, 2200}, {2000, 2300}, {2000, 2400}, {3000, 3500}},
        {{1000, 1100}, {2000, 2200}, {3000, 3300}, {3000, 3400}},
        {{5000, 5100}, {5000, 5200}, {5000, 5300}},
    };
    for (const std::vector<ShiftPoint>& points : tables) {
        ShiftTable table = table_of(points);
        // The rule remembers the last segment; starts in order and back again test that shortcut.
        ShiftRule rule = hard_table_rule(table);
        for (const ShiftPoint& point : points) {
            // The last offset steps back. In the third table, 2500 leaves segment 2 remembered,
            // then 1400 must be found in segment 1 with shift 200.
            for (TimeValue start : {point.was - 1, point.was, point.was + 1, point.was + 500, point.was - 600}) {
                ShiftRule fresh = hard_table_rule(table);
                EXPECT_EQ(shift_for_start(fresh, start), hard_shift_by_definition(table, start))
                    << points.size() << " points, start " << start;
                EXPECT_EQ(shift_for_start(rule, start), hard_shift_by_definition(table, start))
                    << points.size() << " points, start " << start << ", after the starts before";
            }
        }
    }
}

TEST(ShiftRules, ReachThePassThroughTheRuleInterface) {
    const ShiftTable table = table_of({{60000, 62000}, {120000, 126000}});
    ShiftRule hard = hard_table_rule(table);
    ShiftRule soft = soft_table_rule(table);
    EXPECT_EQ(shift_for_start(hard, 90000), 2000);
    EXPECT_EQ(shift_for_start(soft, 90000), 4000);
}

TEST(ReadShiftTable, ReadsPointsAsWrittenAndAtTheirOldColumns) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<ShiftPoint> points;
    };
    // A line is first read as written, then by its fixed columns. A ';' right after the second
    // time fails the first way, which wants a blank or the line's end there, so the columns read
    // it. The byte order mark is a separate literal because a hex escape would otherwise swallow
    // the digit after it.
    const Case cases[] = {
        {"LF", "0:01:00.00 - 0:01:02.00\n0:02:00.00 - 0:02:06.00\n", {{60000, 62000}, {120000, 126000}}},
        {"CR LF, no last line end", "0:01:00.00 - 0:01:02.00\r\n0:02:00.00 - 0:02:06.00", {{60000, 62000}, {120000, 126000}}},
        {"dots in the second time code", "0:01:00.00 - 0.01.02.00\n", {{60000, 62000}}},
        {"byte order mark", "\xEF\xBB\xBF" "0:01:00.00 - 0:01:02.00\n", {{60000, 62000}}},
        {"blank and white lines skipped", "\n  \t\n0:01:00.00 - 0:01:02.00\n\r\n\t\n", {{60000, 62000}}},
        {"trailing comment", "0:01:00.00 - 0:01:02.00  ; the song starts\n", {{60000, 62000}}},
        {"comment right after the columns", "0:01:00.00 - 0:01:02.00; the song\n", {{60000, 62000}}},
        {"any separators at the columns", "0;01;00,00 = 0;01;02,00\n", {{60000, 62000}}},
        {"two hour digits", "00:01:15.00 - 00:01:45.00\n", {{75000, 105000}}},
        {"a tab", "0:01:15.00\t0:01:45.00\n", {{75000, 105000}}},
        {"one space", "0:01:15.00 0:01:45.00\n", {{75000, 105000}}},
        {"blanks and tabs", "  0:01:15.00 \t  0:01:45.00\t\n", {{75000, 105000}}},
        {"arrow", "0:01:15.00 -> 0:01:45.00\n", {{75000, 105000}}},
        {"arrow without blanks", "0:01:15.00->0:01:45.00\n", {{75000, 105000}}},
        {"dash without blanks", "0:01:15.00-0:01:45.00\n", {{75000, 105000}}},
        {"milliseconds and commas", "00:01:15,250 - 00:01:45,5\n", {{75250, 105500}}},
        {"plain seconds", "75 - 105.25 after the song\n", {{75000, 105250}}},
        {"one fraction digit", "0:01:00.00 - 0:01:02.0\n", {{60000, 62000}}},
        {"whole seconds", "0:01:30 - 0:01:32\n", {{90000, 92000}}},
        {"seconds and milliseconds by their units", "90s -> 92.5s\n100s - 101000ms ; the song\n",
         {{90000, 92500}, {100000, 101000}}},
        {"a letter right after the columns", "0:01:00.00 - 0:01:02.00s\n", {{60000, 62000}}},
        {"equal neighbours", "0:01:00.00 - 0:01:02.00\n0:01:00.00 - 0:01:04.00\n", {{60000, 62000}, {60000, 64000}}},
        {"empty", "", {}},
        {"blank lines only", "\n\r\n \n", {}},
    };
    for (const Case& c : cases) {
        TableLoad load = load_text(c.text);
        EXPECT_EQ(load.status, TableStatus::loaded) << c.name;
        // Stops the whole test on a wrong count, as the loop below would index past the expected
        // points.
        ASSERT_EQ(load.table.count, static_cast<int>(c.points.size())) << c.name;
        for (int i = 0; i < load.table.count; ++i) {
            EXPECT_EQ(load.table.points[i].was, c.points[i].was) << c.name << " point " << i;
            EXPECT_EQ(load.table.points[i].became, c.points[i].became) << c.name << " point " << i;
        }
        EXPECT_FALSE(load.lines_ignored) << c.name;
    }
}

TEST(ReadShiftTable, NamesTheLineThatSpoilsTheTable) {
    struct Case {
        const char* name;
        std::string text;
        TableStatus status;
        int line_number;
    };
    // A bad line must fail both readings. With two dashes, just one is skipped and no time starts
    // at the other, while the columns find a dash where a digit belongs.
    const Case cases[] = {
        {"text", "0:01:00.00 - 0:01:02.00\n\nabout the table\n", TableStatus::bad_line, 3},
        {"short line", "0:01:00.00 - 0:01:0\n", TableStatus::bad_line, 1},
        {"whole seconds with dots", "0:01:00.00 - 0.01.02\n", TableStatus::bad_line, 1},
        {"a part of a millisecond", "1.5ms - 2ms\n", TableStatus::bad_line, 1},
        {"no blank or dash between", "0:01:00.000:01:02.00\n", TableStatus::bad_line, 1},
        {"two dashes", "0:01:00.00 - - 0:01:02.00\n", TableStatus::bad_line, 1},
        {"a sign", "0:01:00.00 - +0:01:02.00\n", TableStatus::bad_line, 1},
        {"one time code", "0:01:00.00\n", TableStatus::bad_line, 1},
        {"letter in a digit position", "0:01:00.00 - 0:0x:02.00\n", TableStatus::bad_line, 1},
        {"was goes back", "0:02:00.00 - 0:02:06.00\n0:01:00.00 - 0:01:02.00\n", TableStatus::was_decreases, 2},
    };
    for (const Case& c : cases) {
        TableLoad load = load_text(c.text);
        EXPECT_EQ(load.status, c.status) << c.name;
        EXPECT_EQ(load.line_number, c.line_number) << c.name;
    }
}

TEST(ReadShiftTable, ReadsFiftyLinesAndTellsWhenPointsWereLeft) {
    TableLoad sixty = load_text(point_lines(60));
    EXPECT_EQ(sixty.status, TableStatus::loaded);
    EXPECT_EQ(sixty.table.count, 50);
    // The fiftieth line has i = 49; the ten point lines after it set lines_ignored.
    EXPECT_EQ(sixty.table.points[49].was, 49 * 60000);
    EXPECT_TRUE(sixty.lines_ignored);

    TableLoad blank_tail = load_text(point_lines(50) + "\n\n  \n");
    EXPECT_EQ(blank_tail.table.count, 50);
    EXPECT_FALSE(blank_tail.lines_ignored);

    // blank lines count among the fifty read
    TableLoad blank_head = load_text("\n" + point_lines(50));
    EXPECT_EQ(blank_head.table.count, 49);
    EXPECT_TRUE(blank_head.lines_ignored);
}

TEST(ReadShiftTable, ReportsAReadError) {
    MemorySource source;
    source.data = "0:01:00.00 - 0:01:02.00\n";
    // The one line is a good point, so the status can come only from the failing source. A failure
    // while starting the text or while reading lines ends in the same status here.
    source.fail_at_end = true;
    EXPECT_EQ(read_shift_table(memory_reader(source)).status, TableStatus::read_failed);
}
