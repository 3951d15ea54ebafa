#include "timecode/cue_time.h"

#include <gtest/gtest.h>

#include <string>

TEST(SubripTime, ReadsTheFormsRealFilesWrite) {
    struct Case {
        const char* text;
        bool read;
        TimeValue value;
        std::size_t hour_digits;
        char separator;
    };
    const Case cases[] = {
        {"00:00:01,000", true, 1000, 2, ','},
        {"01:02:03,456", true, 3723456, 2, ','},
        {"0:00:01.500", true, 1500, 1, '.'},
        {"123:00:00,007", true, 442800007, 3, ','},
        {"596:31:23,647", true, 2147483647, 3, ','},  // the largest time there is room for
        {"596:31:23,648", false, 0, 0, 0},
        {"00:00:0x,000", false, 0, 0, 0},
        {"00:60:00,000", false, 0, 0, 0},
        {"00:00:60,000", false, 0, 0, 0},
        // short fields, as players read them: a fraction counts milliseconds
        {"00:05:01,77", true, 301077, 2, ','},
        {"00:00:2,00", true, 2000, 2, ','},
        {"0:1:2.5", true, 62005, 1, '.'},
        {"00:01:39", true, 99000, 2, ','},
        {":00:01,000", false, 0, 0, 0},
        {"00:00:01;000", false, 0, 0, 0},
        {"00:00:01,0000", false, 0, 0, 0},
        {"00:00:01,", false, 0, 0, 0},
        {"00:001:01,000", false, 0, 0, 0},
        {"00:01,000", false, 0, 0, 0},
        {"0000000000:00:00,000", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CueTime time{};
        ASSERT_EQ(read_subrip_time(c.text, std::char_traits<char>::length(c.text), time), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(time.value, c.value) << c.text;
        EXPECT_EQ(time.hour_digits, c.hour_digits) << c.text;
        EXPECT_EQ(time.separator, c.separator) << c.text;
    }
}

TEST(SubripTime, IsWrittenInItsOwnFormWithMoreHourDigitsOnlyWhenNeeded) {
    struct Case {
        CueTime time;
        const char* text;
    };
    const Case cases[] = {
        {{1000, 2, ','}, "00:00:01,000"},
        {{1500, 1, '.'}, "0:00:01.500"},
        {{5, 3, ','}, "000:00:00,005"},
        {{35999999, 1, ','}, "9:59:59,999"},
        {{36000000, 1, ','}, "10:00:00,000"},
        {{360000000, 2, '.'}, "100:00:00.000"},
        {{2147483647, 1, ','}, "596:31:23,647"},
    };
    for (const Case& c : cases) {
        char out[24];
        std::size_t length = write_cue_time(out, c.time);
        EXPECT_EQ(cue_time_length(c.time), length) << c.text;
        EXPECT_EQ(std::string(out, length), c.text);
    }
}

TEST(WebvttTime, ReadsMinutesOrHoursForms) {
    struct Case {
        const char* text;
        bool read;
        TimeValue value;
        std::size_t hour_digits;
    };
    const Case cases[] = {
        {"00:01.000", true, 1000, 0},
        {"59:59.999", true, 3599999, 0},
        {"01:00:00.000", true, 3600000, 2},
        {"266:18:35.679", true, 958715679, 3},
        {"00:01,000", false, 0, 0},
        {"0:00:01.000", false, 0, 0},  // one hour digit
        {"1:02.000", false, 0, 0},
        {"00:01.00", false, 0, 0},
        {"00:60.000", false, 0, 0},
        {"60:00.000", false, 0, 0},
        {"00:01:39", false, 0, 0},
        {"00:00:01.0000", false, 0, 0},
        {"00:00:0x.000", false, 0, 0},
        {"597:00:00.000", false, 0, 0},
    };
    for (const Case& c : cases) {
        CueTime time{};
        ASSERT_EQ(read_webvtt_time(c.text, std::char_traits<char>::length(c.text), time), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(time.value, c.value) << c.text;
        EXPECT_EQ(time.hour_digits, c.hour_digits) << c.text;
    }
}

TEST(WebvttTime, GainsHoursAtOneHourAndKeepsThemOnceWritten) {
    struct Case {
        CueTime time;
        const char* text;
    };
    const Case cases[] = {
        {{3599999, 0, '.'}, "59:59.999"},
        {{3600000, 0, '.'}, "01:00:00.000"},
        {{360000000, 0, '.'}, "100:00:00.000"},
        {{1000, 2, '.'}, "00:00:01.000"},
        {{0, 3, '.'}, "000:00:00.000"},
        {{360000000, 2, '.'}, "100:00:00.000"},
    };
    for (const Case& c : cases) {
        char out[24];
        std::size_t length = write_cue_time(out, c.time);
        EXPECT_EQ(cue_time_length(c.time), length) << c.text;
        EXPECT_EQ(std::string(out, length), c.text);
    }
}
