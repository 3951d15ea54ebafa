#include "timecode/time_code.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseTimeCode, ReadsDigitPositionsOnly) {
    struct Case {
        const char* text;
        TimeValue value;
    };
    const Case cases[] = {
        {"0:00:01.50", 1500},     {"1:02:03.04", 3723040},  {"9:59:59.99", 35999990},
        {"0:00:00.00", 0},        {"0.00.05.00", 5000},     {"0x01y30z00", 90000},
        {"0:00:01.00xyz", 1000},  // characters after the tenth are not read
    };
    for (const Case& c : cases) EXPECT_EQ(parse_time_code(c.text), c.value) << c.text;
}

TEST(ParseTimeCode, ReadsAnyCharacterAsItsDistanceFromZero) {
    // 0xC0 is -64 as a signed byte, 112 below '0'.
    const char text[] = "\xC0:00:00.00";
    EXPECT_EQ(parse_time_code(text), -112 * 3600000);
    EXPECT_EQ(parse_time_code("A:00:00.00"), 17 * 3600000);
}

TEST(IsTimeCode, ChecksTheSevenDigitPositions) {
    EXPECT_TRUE(is_time_code("0:00:01.00"));
    EXPECT_TRUE(is_time_code("0.00.01.00"));
    EXPECT_FALSE(is_time_code("0:2:01.53,"));
    EXPECT_FALSE(is_time_code("0:14:57.8?"));
    EXPECT_FALSE(is_time_code("00:01:39.0"));
    EXPECT_FALSE(is_time_code("0:00:0/.00"));
    EXPECT_FALSE(is_time_code("0:00:0:.00"));
}

TEST(FormatTimeCode, DropsTheMillisecondsDigit) {
    struct Case {
        TimeValue value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00:00.00"}, {3723049, "1:02:03.04"}, {35999999, "9:59:59.99"}, {1999, "0:00:01.99"}, {10, "0:00:00.01"},
    };
    for (const Case& c : cases) EXPECT_STREQ(format_time_code(c.value).text, c.text) << c.value;
}

TEST(FormatTimeCode, GivesBackAnyDigitTimeCodeWithStandardSeparators) {
    const char* texts[] = {"0:00:00.00", "9:59:59.99", "3:41:07.58", "0:59:00.01"};
    for (const char* text : texts) EXPECT_STREQ(format_time_code(parse_time_code(text)).text, text);
    EXPECT_STREQ(format_time_code(parse_time_code("1.23.45.67")).text, "1:23:45.67");
}

TEST(ClampTimeValue, KeepsShiftedTimesShowable) {
    EXPECT_EQ(clamp_time_value(-1), 0);
    EXPECT_EQ(clamp_time_value(-3000000000LL), 0);
    EXPECT_EQ(clamp_time_value(0), 0);
    EXPECT_EQ(clamp_time_value(35999990), 35999990);
    EXPECT_EQ(clamp_time_value(36000000), 35999999);
    EXPECT_STREQ(format_time_code(clamp_time_value(40000000)).text, "9:59:59.99");
}

TEST(FormatTimeCode, ShowsAnyValueAsItsUnsignedMilliseconds) {
    // Below zero the value reads as a large unsigned number: its hour position leaves the digits.
    // 4294967286 ms is 1193 h 2 min 47.286 s, and '0' + 1193 leaves 0xD9 in a byte.
    EXPECT_STREQ(format_time_code(-10).text, "\xD9:02:47.28");
    EXPECT_STREQ(format_time_code(36000000).text, "::00:00.00");
}
