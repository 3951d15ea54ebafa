/*
 * Checks the field reader, the field writer and the largest time for a number of hour digits. The
 * reading and writing tables each drive a loop of non-fatal checks that print the row's text or
 * value, so one wrong row does not hide the rest. Reads start from a field preset to -1, and
 * writes go into a buffer filled with '#', which makes unwanted changes visible.
 */
#include "timecode/ssa_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ReadTimeField, ReadsTheWholeFieldInAnyWidth) {
    struct Case {
        const char* text;
        bool is_time;
        TimeValue value;
        int hour_digits;
    };
    const std::string thirty_digits = "123456789012345678901234567890";
    // Thirty hour digits worth one hour: the value is what limits a field, not its number of
    // digits.
    const std::string one_hour_in_thirty_digits = std::string(29, '0') + "1:00:00.00";
    // This run passes 2147483647 at its eleventh digit, 12345678901, so reading stops there, long
    // before 64 bits could overflow. The next two strings put the same run in the minutes and the
    // hundredths.
    const std::string thirty_hour_digits = thirty_digits + ":00:00.00";
    const std::string thirty_minute_digits = "0:" + thirty_digits + ":00.00";
    const std::string thirty_hundredth_digits = "0:00:00." + thirty_digits;
    // The table holds pointers into the strings above, so they have to live as long as it does. In
    // rows that are not times the last two columns are fillers that the loop does not compare.
    const Case cases[] = {
        // the ten-character form, separators not looked at, as always
        {"0:00:06.83", true, 6830, 1},
        {"0.00.01.00", true, 1000, 1},
        {"0x01y30z00", true, 90000, 1},
        {"0:00:12:90", true, 12900, 1},  // a ':' for the '.', as hand-converted files have it
        {"0.00.12.90", true, 12900, 1},
        {"0,00:12.90", false, 0, 0},
        {"9:59:59.99", true, 35999990, 1},
        // H:M:S.F, each part any number of digits, F in hundredths
        {"00:00:08.45", true, 8450, 2},
        {"0:05:52.100", true, 353000, 1},  // 5:52 and 100 hundredths
        {"0:07:16.100", true, 437000, 1},  // 7 * 60 + 16 + 1 seconds
        {"0:0:2.14", true, 2140, 1},
        {"0:27:58.6", true, 1678060, 1},  // 27 * 60 + 58 seconds and 6 hundredths
        {"0:2:01.53", true, 121530, 1},
        {"00:01:39.0", true, 99000, 2},
        {"12:34:56.78", true, 45296780, 2},  // 12 * 3600 + 34 * 60 + 56 seconds
        {"0:99:99.99", true, 6039990, 1},    // 99 minutes, 99.99 seconds: more than its digits show
        {"123:00:00.00", true, 442800000, 3},
        {"596:31:23.64", true, 2147483640, 3},  // the last hundredth a TimeValue holds
        {one_hour_in_thirty_digits.c_str(), true, 3600000, 30},
        // a '-' before the hours: shifted past zero by an editor
        {"-0:00:06.84", true, -6840, 1},
        {"-0:00:12:90", true, -12900, 1},
        {"-00:01:02.5", true, -62050, 2},
        {"-0:00:00.00", true, 0, 1},
        // not a time: the whole field must be one
        {"", false, 0, 0},
        {"Invalid", false, 0, 0},
        {"+0:00:06.84", false, 0, 0},
        {"--0:00:06.84", false, 0, 0},
        {"- 0:00:06.84", false, 0, 0},
        {"0:-00:06.84", false, 0, 0},
        {"00:00:12:90", false, 0, 0},  // only the ten-character form takes a ':' for its '.'
        {"0:00:12:900", false, 0, 0},
        {" 0:00:01.00", false, 0, 0},
        {"0:00:01.00 ", false, 0, 0},
        {"0:00:57.8?", false, 0, 0},
        {"0:00:01", false, 0, 0},
        {"0:00:01.", false, 0, 0},
        {":00:01.00", false, 0, 0},
        {"0::01.00", false, 0, 0},
        {"0:00:0/.00", false, 0, 0},
        {"0.00.01.000", false, 0, 0},
        {"596:31:23.65", false, 0, 0},  // one hundredth past what a TimeValue holds
        {thirty_hour_digits.c_str(), false, 0, 0},
        {thirty_minute_digits.c_str(), false, 0, 0},
        {thirty_hundredth_digits.c_str(), false, 0, 0},
    };
    for (const Case& c : cases) {
        // A time read from a field is a multiple of 10 milliseconds, so -1 cannot be mistaken for
        // a result.
        TimeField field{-1, -1};
        bool is_time = read_time_field(c.text, std::strlen(c.text), field);
        EXPECT_EQ(is_time, c.is_time) << c.text;
        if (!c.is_time) {
            EXPECT_EQ(field.value, -1) << c.text;
            continue;
        }
        EXPECT_EQ(field.value, c.value) << c.text;
        EXPECT_EQ(field.hour_digits, c.hour_digits) << c.text;
    }
}

TEST(ReadTimeField, ReadsOnlyTheLengthGiven) {
    TimeField field;
    // Ten characters end just before the comma. With eleven, the comma belongs to the text and
    // stops the hundredths short of its end, so the same field is refused.
    ASSERT_TRUE(read_time_field("0:00:01.00,0:00:02.00", 10, field));
    EXPECT_EQ(field.value, 1000);
    EXPECT_FALSE(read_time_field("0:00:01.00,0:00:02.00", 11, field));
    // Taking the eleventh character too would make the fraction "005", which is 5 hundredths, and
    // give 1050 instead of 1000.
    ASSERT_TRUE(read_time_field("0:00:01.005", 10, field));  // "0:00:01.00"
    EXPECT_EQ(field.value, 1000);
}

TEST(WriteTimeField, WritesTheGivenHourDigits) {
    struct Case {
        TimeValue value;
        int hour_digits;
        std::string text;
    };
    // Milliseconds are dropped, not rounded: 1999 gives .99 and 2147483647, which ends in 647 ms,
    // gives .64. Each value fits its hour digits, as the writer requires.
    const Case cases[] = {
        {6830, 1, "0:00:06.83"},
        {8450, 2, "00:00:08.45"},
        {360300, 1, "0:06:00.30"},
        {1999, 1, "0:00:01.99"},
        {35999999, 1, "9:59:59.99"},
        {359999999, 2, "99:59:59.99"},
        {0, 4, "0000:00:00.00"},
        {442800000, 3, "123:00:00.00"},
        {2147483647, 3, "596:31:23.64"},
        {3600000, 30, std::string(29, '0') + "1:00:00.00"},
    };
    for (const Case& c : cases) {
        // The longest row takes 30 + 9 = 39 characters, which leaves room for the '#' looked at
        // after the text.
        char text[64];
        std::memset(text, '#', sizeof text);
        std::size_t length = write_time_field(text, c.value, c.hour_digits);
        EXPECT_EQ(std::string(text, length), c.text) << c.value;
        // The writer adds no terminator, so the byte right after the reported length must still be
        // the fill.
        EXPECT_EQ(text[length], '#') << c.value;
    }
}

TEST(LargestTimeWithHourDigits, IsWhatTheDigitsHold) {
    // One hour digit ends just below ten hours: 10 * 3600000 - 1.
    EXPECT_EQ(largest_time_with_hour_digits(1), 35999999);   // 9:59:59.99 and 9 ms
    EXPECT_EQ(largest_time_with_hour_digits(2), 359999999);  // 99:59:59.99 and 9 ms
    // From three digits on the type is the limit: 999 hours would be 3596400000 ms, more than a
    // TimeValue holds.
    EXPECT_EQ(largest_time_with_hour_digits(3), 2147483647);
    EXPECT_EQ(largest_time_with_hour_digits(30), 2147483647);
}
