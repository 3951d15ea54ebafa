#include "retime/event_times.h"

#include <gtest/gtest.h>

#include "timecode/cue_time.h"

namespace {

const Fraction fps25 = {25, 1};
const Fraction fps23_976 = {23976, 1000};
const Fraction ntsc = {24000, 1001};
const Fraction one = {1, 1};
const Fraction two = {2, 1};
const Fraction three = {3, 1};

}  // namespace

TEST(RetimeEvent, ScalesEachTimeAndRoundsToTheUnit) {
    struct Case {
        const char* label;
        Fraction source;
        Fraction target;
        TimeValue unit;
        EventTimes times;
        EventTimes expected;
        long clamped;
        long emptied;
    };
    const TimeValue top = largest_time_value;
    const Case cases[] = {
        // 3600 s * 25 / 23.976 = 3753.753753... s; 3604 s gives 3757.924591... s
        {"25 to 23.976 in hundredths", fps25, fps23_976, hundredth_unit, {3600000, 3604000}, {3753750, 3757920}, 0, 0},
        {"25 to 23.976 in milliseconds", fps25, fps23_976, millisecond_unit, {3600000, 3604000}, {3753754, 3757925}, 0, 0},
        // 1000 ms * 24000 / 1001 / 25 = 959.04... ms
        {"a fraction", ntsc, fps25, millisecond_unit, {1000, 2000}, {959, 1918}, 0, 0},
        {"a fraction in hundredths", ntsc, fps25, hundredth_unit, {1000, 2000}, {960, 1920}, 0, 0},
        {"the same rate", fps23_976, fps23_976, millisecond_unit, {1234, 5678}, {1234, 5678}, 0, 0},
        {"exact doubling", two, one, millisecond_unit, {5, 7}, {10, 14}, 0, 0},
        // 2.5 ms and 0.5 ms, halves away from zero
        {"halves of milliseconds", one, two, millisecond_unit, {5, 1}, {3, 1}, 0, 0},
        {"a third either side of half", one, three, millisecond_unit, {4, 5}, {1, 2}, 0, 0},
        // 5 ms is half a hundredth, 15 ms one and a half
        {"halves of hundredths", one, two, hundredth_unit, {10, 30}, {10, 20}, 0, 0},
        {"under half a hundredth", one, two, hundredth_unit, {8, 20}, {0, 10}, 0, 0},
        {"zero stays zero", fps25, fps23_976, hundredth_unit, {0, 0}, {0, 0}, 0, 0},
        // 34000 s gives 35452.1187... s; 35000 s gives 36494.8... s, past 9:59:59.99
        {"the end stops at the top", fps25, fps23_976, hundredth_unit, {34000000, 35000000}, {35452120, top}, 1, 0},
        {"both stop at the top", fps25, fps23_976, hundredth_unit, {35000000, 35500000}, {top, top}, 1, 1},
        // 9:35:25.43 gives 35999.98957... s, 9:59:59.99 as written; the end stops at the top,
        // 9:59:59.99 too: what is written has no length left
        {"both show the top", fps25, fps23_976, hundredth_unit, {34525430, 35000000}, {35999990, top}, 1, 1},
        {"far past 64 bits", {largest_rate_part, 1}, {1, largest_rate_part}, millisecond_unit, {1, top}, {top, top}, 1, 1},
        {"far below a unit", {1, largest_rate_part}, {largest_rate_part, 1}, millisecond_unit, {0, top}, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        PassReport report;
        ShiftRule rule = frame_rate_rule(c.source, c.target);
        EventTimes moved = retime_event(rule, c.times, top, c.unit, report);
        EXPECT_EQ(moved.start, c.expected.start) << c.label;
        EXPECT_EQ(moved.end, c.expected.end) << c.label;
        EXPECT_EQ(report.clamped_events, c.clamped) << c.label;
        EXPECT_EQ(report.emptied_events, c.emptied) << c.label;
    }
}

TEST(RetimeEvent, ATimeThatLandsOnTheTopIsNotStopped) {
    struct Case {
        TimeValue shift;
        EventTimes times;
        EventTimes expected;
        long clamped;
        long emptied;
    };
    const TimeValue top = largest_cue_time;
    const Case cases[] = {
        {1000, {top - 2000, top - 1000}, {top - 1000, top}, 0, 0},
        {1001, {top - 2000, top - 1000}, {top - 999, top}, 1, 0},
        {1000, {top - 1000, top - 1000}, {top, top}, 0, 0},
        {-1000, {1000, 1000}, {0, 0}, 0, 0},
        {-1001, {1000, 2000}, {0, 999}, 1, 0},
        // below zero as read: moved by the rule like any time
        {7300, {-6843, -2850}, {457, 4450}, 0, 0},
        {1000, {-4567, -3456}, {0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        PassReport report;
        ShiftRule rule = constant_shift_rule(c.shift);
        EventTimes moved = retime_event(rule, c.times, top, millisecond_unit, report);
        EXPECT_EQ(moved.start, c.expected.start) << c.shift << " from " << c.times.start;
        EXPECT_EQ(moved.end, c.expected.end) << c.shift << " from " << c.times.start;
        EXPECT_EQ(report.clamped_events, c.clamped) << c.shift << " from " << c.times.start;
        EXPECT_EQ(report.emptied_events, c.emptied) << c.shift << " from " << c.times.start;
    }
}

TEST(RetimeEvent, ScalesATimeBelowZeroAsAnyOther) {
    // -4 s and 2 s scaled by 25 / 23.976: -4170.837... and 2085.418... ms; the start is kept at zero
    PassReport report;
    ShiftRule rule = frame_rate_rule(fps25, fps23_976);
    EventTimes moved = retime_event(rule, EventTimes{-4000, 2000}, largest_cue_time, millisecond_unit, report);
    EXPECT_EQ(moved.start, 0);
    EXPECT_EQ(moved.end, 2085);
    EXPECT_EQ(report.clamped_events, 1);
}

TEST(RetimeEvent, AShiftIgnoresTheUnit) {
    PassReport report;
    ShiftRule rule = constant_shift_rule(5);
    EventTimes moved = retime_event(rule, EventTimes{1000, 2000}, largest_time_value, hundredth_unit, report);
    EXPECT_EQ(moved.start, 1005);
    EXPECT_EQ(moved.end, 2005);
    EXPECT_EQ(report.clamped_events, 0);
}

TEST(RetimeInnerTime, MovesAsTheEventsOwnTimes) {
    ShiftRule shift_rule = constant_shift_rule(-1500);
    EXPECT_EQ(retime_inner_time(shift_rule, 2000, 3000, largest_time_value, millisecond_unit), 1500);
    EXPECT_EQ(retime_inner_time(shift_rule, 2000, 1000, largest_time_value, millisecond_unit), 0);
    ShiftRule scale_rule = frame_rate_rule(fps25, fps23_976);
    // scaled on its own, not by the start's change: 3602 s * 25 / 23.976 = 3755.839...
    EXPECT_EQ(retime_inner_time(scale_rule, 3600000, 3602000, largest_time_value, millisecond_unit), 3755839);
    EXPECT_EQ(retime_inner_time(scale_rule, 0, 35000000, largest_time_value, millisecond_unit), largest_time_value);
}

TEST(ScaledTime, LargePartsRoundAsSmallOnesDo) {
    // 25 / 23.976 reduced is 3125 / 2997; multiplied out, its parts take the wide arithmetic.
    const std::int64_t factor = std::int64_t{1} << 31;
    const Fraction small = {3125, 2997};
    const Fraction large = {3125 * factor, 2997 * factor};
    for (TimeValue unit : {millisecond_unit, hundredth_unit}) {
        for (TimeValue time = -3000; time <= 200000; time += 7) {
            ASSERT_EQ(scaled_time(time, large, unit), scaled_time(time, small, unit)) << time << " by " << unit;
        }
    }
    EXPECT_EQ(scaled_time(3600000, large, hundredth_unit), 3753750);
    EXPECT_EQ(scaled_time(-3604000, large, millisecond_unit), -3757925);
}

TEST(RetimeEvent, AScaledTableScalesFirstAndShiftsByTheScaledStart) {
    ShiftTable table;
    table.points[0] = ShiftPoint{0, 1000};
    table.points[1] = ShiftPoint{60000, 63000};
    table.points[2] = ShiftPoint{120000, 123000};
    table.count = 3;
    // 25 / 24: 48 s becomes 50 s, 60 s becomes 62.5 s
    ShiftRule rule = scaled_table_rule(Fraction{25, 24}, table);
    PassReport report;
    EventTimes before_point = retime_event(rule, EventTimes{48000, 49200}, largest_time_value, millisecond_unit, report);
    EXPECT_EQ(before_point.start, 51000);  // 50 s and the first segment's second
    EXPECT_EQ(before_point.end, 52250);
    // 60 s scales past the point at 60 s: the second segment's three seconds
    EventTimes past_point = retime_event(rule, EventTimes{60000, 62400}, largest_time_value, millisecond_unit, report);
    EXPECT_EQ(past_point.start, 65500);
    EXPECT_EQ(past_point.end, 68000);
    EXPECT_EQ(report.clamped_events, 0);
    // inside the cue, a time is scaled on its own and takes its cue's shift: 61.2 s is 63.75 s, then 3 s on
    EXPECT_EQ(retime_inner_time(rule, 60000, 61200, largest_time_value, millisecond_unit), 66750);
}
