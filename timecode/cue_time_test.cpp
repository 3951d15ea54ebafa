#include "timecode/cue_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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
        {"0000000000:00:00,000", false, 0, 0, 0},
        {"000000001:00:00,000", true, 3600000, 9, ','},  // nine hour digits, the most there are
        // without hours: minutes, seconds and the milliseconds, which must be there
        {"00:01,500", true, 1500, 0, ','},
        {"59:59.999", true, 3599999, 0, '.'},
        {"1:02,3", true, 62003, 0, ','},
        {"00:01", false, 0, 0, 0},
        {"60:00,000", false, 0, 0, 0},
        {"00:60,000", false, 0, 0, 0},
        {"100:00,000", false, 0, 0, 0},
        // a '-' before the first digit: shifted past zero by an editor
        {"-00:00:06,843", true, -6843, 2, ','},
        {"-0:00:04,567", true, -4567, 1, ','},
        {"-00:02,500", true, -2500, 0, ','},
        {"-00:00:00,000", true, 0, 2, ','},
        {"--00:00:01,000", false, 0, 0, 0},
        {"- 00:00:01,000", false, 0, 0, 0},
        {"00:-01:00,000", false, 0, 0, 0},
        {"-", false, 0, 0, 0},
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
        {{3600000, 9, ','}, "000000001:00:00,000"},
        {{1500, 0, ','}, "00:01,500"},
        {{3600000, 0, ','}, "01:00:00,000"},  // without hours until there is an hour to show
    };
    for (const Case& c : cases) {
        char out[24];
        std::size_t length = write_cue_time(out, c.time);
        EXPECT_EQ(cue_time_length(c.time), length) << c.text;
        EXPECT_EQ(std::string(out, length), c.text);
    }
}

TEST(WebvttTime, ReadsATimestampAsTheFormatsParserCollectsOne) {
    struct Case {
        const char* text;
        std::size_t length;  // read; 0 for none
        TimeValue value;
        std::size_t hour_digits;
    };
    const Case cases[] = {
        {"00:01.000", 9, 1000, 0},
        {"59:59.999", 9, 3599999, 0},
        {"01:00:00.000", 12, 3600000, 2},
        {"0:00:01.000", 11, 1000, 1},  // hours of one digit
        {"266:18:35.679", 13, 958715679, 3},
        {"000000001:00:00.000", 19, 3600000, 9},  // nine hour digits, as SubRip's most
        {"0000000001:00:00.000", 0, 0, 0},
        // a first part that is not two digits below 60 is hours, and then they must come
        {"1:02.000", 0, 0, 0},
        {"60:00.000", 0, 0, 0},
        {"123:45.678", 0, 0, 0},
        {"60:00:00.000", 12, 216000000, 2},
        // minutes and seconds of exactly two digits, at most 59; fractions of exactly three
        {"00:1.000", 0, 0, 0},
        {"00:001.000", 0, 0, 0},
        {"00:60.000", 0, 0, 0},
        {"00:60:00.000", 0, 0, 0},
        {"00:00:60.000", 0, 0, 0},
        {"00:00:1.000", 0, 0, 0},
        {"00:01.00", 0, 0, 0},
        {"00:01.0000", 0, 0, 0},
        {"00:00:01.0000", 0, 0, 0},
        {"00:01,000", 0, 0, 0},
        {"00:01:39", 0, 0, 0},
        {"00:00:0x.000", 0, 0, 0},
        {"-00:01.000", 0, 0, 0},
        {"596:31:23.647", 13, 2147483647, 3},
        {"596:31:23.648", 0, 0, 0},
        {"99999999999999999999:00:00.000", 0, 0, 0},
        // what follows the fraction is not the timestamp's
        {"00:01.000x", 9, 1000, 0},
        {"00:01.000 --> 00:02.000", 9, 1000, 0},
        {"00:01.000.5", 9, 1000, 0},
    };
    for (const Case& c : cases) {
        CueTime time{};
        std::string text = c.text;
        ASSERT_EQ(read_webvtt_time(text.data(), text.size(), time), c.length) << c.text;
        if (c.length == 0) continue;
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
        {{1000, 1, '.'}, "0:00:01.000"},
        {{36000000, 1, '.'}, "10:00:00.000"},
        {{3600000, 9, '.'}, "000000001:00:00.000"},
    };
    for (const Case& c : cases) {
        char out[32];
        std::size_t length = write_cue_time(out, c.time);
        EXPECT_EQ(cue_time_length(c.time), length) << c.text;
        EXPECT_EQ(std::string(out, length), c.text);
    }
}

namespace {

struct TimingTimes {
    bool read;
    TimeValue start, end;
};

// In a buffer of its own 29 bytes, so that a read past them is caught under the address sanitizer.
TimingTimes read_timing_times(const std::string& line, bool only_point) {
    std::vector<char> bytes(line.begin(), line.end());
    TimingTimes times{false, -1, -1};
    times.read = read_usual_timing_times(bytes.data(), only_point, times.start, times.end);
    return times;
}

// The same from the reading of each time on its own.
TimingTimes timing_times_one_by_one(const std::string& line, bool only_point) {
    CueTime start, end;
    bool read = line.compare(12, 5, " --> ") == 0 && read_usual_subrip_time(line.data(), start) &&
                read_usual_subrip_time(line.data() + 17, end) && (!only_point || (line[8] == '.' && line[25] == '.'));
    return read ? TimingTimes{true, start.value, end.value} : TimingTimes{false, -1, -1};
}

}  // namespace

TEST(UsualTimingLine, ReadsBothTimesOrNeither) {
    struct Case {
        const char* line;
        bool only_point;
        TimingTimes times;
    };
    const Case cases[] = {
        {"01:02:03,456 --> 99:59:59,999", false, {true, 3723456, 359999999}},
        {"00:00:00.000 --> 00:00:00.001", true, {true, 0, 1}},
        {"00:00:01,000 --> 00:00:02.500", false, {true, 1000, 2500}},  // SubRip takes either separator
        {"00:00:01,000 --> 00:00:02.500", true, {false, -1, -1}},      // WebVTT only the point
        {"00:00:01.000 --> 00:00:02,500", true, {false, -1, -1}},
        {"00:60:00,000 --> 01:00:00,000", false, {false, -1, -1}},  // no minute 60
        {"00:00:01,000 --> 00:00:60,000", false, {false, -1, -1}},  // nor second 60
        {"00:59:59,999 --> 00:00:59,000", false, {true, 3599999, 59000}},
        {"00:00:01,000 ->  00:00:02,000", false, {false, -1, -1}},
        {"00:00:01,000 --> 00:00:02,00x", false, {false, -1, -1}},
        {"x0:00:01,000 --> 00:00:02,000", false, {false, -1, -1}},
        {"00:00:01;000 --> 00:00:02,000", false, {false, -1, -1}},
        {"00:00:01,000 --> 00/00:02,000", false, {false, -1, -1}},
    };
    for (const Case& c : cases) {
        TimingTimes times = read_timing_times(c.line, c.only_point);
        EXPECT_EQ(times.read, c.times.read) << c.line;
        if (c.times.read) {
            EXPECT_EQ(times.start, c.times.start) << c.line;
            EXPECT_EQ(times.end, c.times.end) << c.line;
        }
    }
}

// Lines a byte or three away from a timing line: the bytes times are made of and
// their neighbours, and bytes of the upper half.
TEST(UsualTimingLine, AgreesWithEachTimeReadOnItsOwn) {
    std::mt19937 random(43);
    const char bytes[] = "0123456789:,.- >/;*\x00\x80\xB0\xBA\xFF\x2D\x3A\x3F\x2E";
    for (int round = 0; round < 200000; ++round) {
        std::string line = "00:00:00,000 --> 00:00:00,000";
        for (char& c : line) {
            if (c >= '0' && c <= '9') c = static_cast<char>('0' + random() % 10);
        }
        line[8] = random() % 2 ? ',' : '.';
        line[25] = random() % 2 ? ',' : '.';
        for (unsigned k = 1 + random() % 3; k > 0; --k) line[random() % 29] = bytes[random() % (sizeof bytes - 1)];
        for (bool only_point : {false, true}) {
            TimingTimes fast = read_timing_times(line, only_point), slow = timing_times_one_by_one(line, only_point);
            ASSERT_EQ(fast.read, slow.read) << line << (only_point ? " (WebVTT)" : "");
            if (slow.read) {
                ASSERT_EQ(fast.start, slow.start) << line;
                ASSERT_EQ(fast.end, slow.end) << line;
            }
        }
    }
}
