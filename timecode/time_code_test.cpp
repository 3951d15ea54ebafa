#include "timecode/time_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/time_code_text.h"

TEST(ReadTimeCode, ReadsTheSevenDigitPositionsOnly) {
    struct Case {
        const char* text;
        bool read;
        TimeValue value;
    };
    // The refused rows put a wrong byte in a digit place. '/' and ':' are the characters just
    // before '0' and just after '9', so they test both edges of the digit check; 0xC0 tests a byte
    // with its top bit set.
    const Case cases[] = {
        {"0:00:01.50", true, 1500},
        {"1:02:03.04", true, 3723040},
        {"9:59:59.99", true, 35999990},
        {"0:00:00.00", true, 0},
        {"0.00.05.00", true, 5000},
        {"0x01y30z00", true, 90000},     // the separators are not looked at
        {"0:00:01.00xyz", true, 1000},  // characters after the tenth are not read
        {"0:2:01.53,", false, 0},
        {"0:14:57.8?", false, 0},
        {"00:01:39.0", false, 0},
        {"0:00:0/.00", false, 0},
        {"0:00:0:.00", false, 0},
        {"\xC0:00:00.00", false, 0},
    };
    for (const Case& c : cases) {
        // These readings are zero or more, so -1 can only mean that the value was not written.
        TimeValue value = -1;
        EXPECT_EQ(read_time_code(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -1) << c.text;
    }
}

TEST(FormatTimeCode, DropsTheMillisecondsDigit) {
    struct Case {
        TimeValue value;
        const char* text;
    };
    // 3723049 is 1:02:03 and 49 ms, of which 4 hundredths are shown and the 9 is lost.
    const Case cases[] = {
        {0, "0:00:00.00"}, {3723049, "1:02:03.04"}, {35999999, "9:59:59.99"}, {1999, "0:00:01.99"}, {10, "0:00:00.01"},
    };
    for (const Case& c : cases) EXPECT_STREQ(format_time_code(c.value).text, c.text) << c.value;
}

// Nothing is lost on this way round, as the text has no milliseconds digit to drop.
TEST(FormatTimeCode, GivesBackAnyDigitTimeCodeWithStandardSeparators) {
    const char* texts[] = {"0:00:00.00", "9:59:59.99", "3:41:07.58", "0:59:00.01"};
    for (const char* text : texts) {
        TimeValue value;
        ASSERT_TRUE(read_time_code(text, value)) << text;
        EXPECT_STREQ(format_time_code(value).text, text);
    }
    // The separators are not kept in the value, so a time read with dots comes back with the
    // standard ones.
    TimeValue dotted;
    ASSERT_TRUE(read_time_code("1.23.45.67", dotted));
    EXPECT_STREQ(format_time_code(dotted).text, "1:23:45.67");
}

TEST(FormatTimeCode, ShowsAnyValueAsItsUnsignedMilliseconds) {
    // Below zero the value reads as a large unsigned number: its hour position leaves the digits.
    // 4294967286 ms is 1193 h 2 min 47.286 s, and '0' + 1193 leaves 0xD9 in a byte.
    EXPECT_STREQ(format_time_code(-10).text, "\xD9:02:47.28");
    // Ten hours is the first value past one hour digit: '0' + 10 is ':', which then stands before
    // the usual ':'.
    EXPECT_STREQ(format_time_code(36000000).text, "::00:00.00");
}

TEST(ReadWrittenTime, ReadsTheClockFormsAndPlainSeconds) {
    struct Case {
        const char* text;
        bool read;
        TimeValue value;
    };
    const Case cases[] = {
        {"0:00:05.00", true, 5000},
        {"00:00:05.00", true, 5000},
        {"0.00.05.00", true, 5000},  // dots for every separator, as tables always took
        {"0:00.05:00", true, 5000},
        {"0:00:02.5", true, 2500},  // a fraction of one digit is tenths
        {"0:00:02.345", true, 2345},
        {"00:00:02,500", true, 2500},  // SubRip's comma
        {"1:02:03.04", true, 3723040},
        {"10:00:00.00", true, 36000000},
        {"99:59:59.999", true, 359999999},
        {"2.5", true, 2500},
        {"0.04", true, 40},
        {"2,5", true, 2500},
        {"90", true, 90000},
        {"0", true, 0},
        {"359999.999", true, 359999999},
        {"360000", false, 0},  // past 99:59:59.999
        {"1234567", false, 0},
        {"100:00:00.00", false, 0},
        {"0:01:30", true, 90000},  // whole seconds, with colons
        {"99:59:59", true, 359999000},
        {"0.01.30", false, 0},  // with dots it could be 0:00:01.30 too
        {"0:01.30", false, 0},
        {"0:01:30s", false, 0},
        {"2.5s", true, 2500},
        {"90s", true, 90000},
        {"0,04s", true, 40},
        {"800ms", true, 800},
        {"0ms", true, 0},
        {"1234567ms", true, 1234567},  // milliseconds may pass the six digits of seconds
        {"359999999ms", true, 359999999},
        {"360000000ms", false, 0},
        {"2.5ms", false, 0},  // no part of a millisecond
        {"800 ms", false, 0},
        {"800MS", false, 0},
        {"800m", false, 0},
        {"800mss", false, 0},
        {"2.5ss", false, 0},
        {"s", false, 0},
        {"ms", false, 0},
        {"0:00:05.", false, 0},
        {"0:00:05.1234", false, 0},
        {"0:0:05.00", false, 0},
        {"0:00:5.00", false, 0},
        {"0:60:00.00", false, 0},
        {"0:00:60.00", false, 0},
        {"0-00-05-00", false, 0},
        {"0:00,05.00", false, 0},  // a comma stands only before the fraction
        {"2.", false, 0},
        {".5", false, 0},
        {"2.5000", false, 0},
        {"1.30.00", false, 0},
        {"+2.5", false, 0},
        {"", false, 0},
        {" 2.5", false, 0},
    };
    for (const Case& c : cases) {
        TimeValue value = -1;
        EXPECT_EQ(read_written_time(c.text, std::strlen(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : -1) << c.text;
    }
    // the length given is the text: what follows is not read
    TimeValue value = 0;
    EXPECT_TRUE(read_written_time("2.5 - 3", 3, value));
    EXPECT_EQ(value, 2500);
    // a NUL within the length is a byte like any other, not a separator
    for (const std::string& with_nul : {std::string("0:01\0" "30.5", 9), std::string("2\0" "5", 3),
                                         std::string("0:00:05\0" "00", 10)}) {
        value = -1;
        EXPECT_FALSE(read_written_time(with_nul.data(), with_nul.size(), value)) << with_nul.size();
        EXPECT_EQ(value, -1);
    }
}

TEST(FormatWrittenTime, WritesTheUnitOfTheFileWithAsManyHourDigitsAsNeeded) {
    struct Case {
        TimeValue value;
        bool milliseconds;
        const char* text;
    };
    // The same 63463 ms appears in both units, cut to .46 or whole as .463. Hours grow past one
    // digit as needed: 37815678 is 10 hours, 30 minutes and 15.678 seconds, and the largest
    // TimeValue takes three digits.
    const Case cases[] = {
        {0, false, "0:00:00.00"},
        {63463, false, "0:01:03.46"},  // the milliseconds digit dropped
        {63463, true, "0:01:03.463"},
        {2500, true, "0:00:02.500"},
        {35999990, false, "9:59:59.99"},
        {36000000, false, "10:00:00.00"},
        {37815678, true, "10:30:15.678"},
        {2147483647, true, "596:31:23.647"},
    };
    for (const Case& c : cases) EXPECT_STREQ(format_written_time(c.value, c.milliseconds).text, c.text) << c.value;
}
