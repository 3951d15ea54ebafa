/*
 * Checks the option functions against tables of arguments and expected results, with the argument
 * or the joined result named in each failure. The first three tests take parse_option through
 * times and names, then accepted frame rates, then refused ones. The rest cover the functions
 * built on the same option table: telling an option from a file's name, spotting an option whose
 * value is absent, and joining the two. Inputs are plain strings or null, so none of the files
 * they name has to exist.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

// Every field is checked in each case, so a time must leave the name empty and a name must leave
// the shift at 0. An unknown option keeps valid true: valid speaks of a value that was looked at,
// and for an unknown letter none was.
TEST(ParseOption, ReadsEveryFormOfTheThirdArgument) {
    struct Case {
        const char* argument;
        OptionKind kind;
        bool backward;
        bool valid;
        // In thousandths of a second and without a direction, which backward carries:
        // "-t-0:01:00.50" is 60000 + 500 = 60500 with backward true.
        TimeValue shift;
        const char* name;
    };
    // The unit changes a bare number a thousandfold: "800ms" is 800 and "800" is 800000. The blank
    // after "-t+0:00:05.00 " is refused because the time reader is given the length of all that
    // follows the sign, and it has to accept the whole of it.
    const Case cases[] = {
        {nullptr, OptionKind::none, false, true, 0, ""},
        {"-t+0:00:05.00", OptionKind::time_shift, false, true, 5000, ""},
        {"-t-0:01:00.50", OptionKind::time_shift, true, true, 60500, ""},
        {"-t 0:00:05.00", OptionKind::time_shift, false, true, 5000, ""},  // any sign but '-' is forward
        {"-t+0.00.05.00", OptionKind::time_shift, false, true, 5000, ""},  // dots serve as in the tables
        {"-t+0:00.05:00", OptionKind::time_shift, false, true, 5000, ""},
        {"-t+00:00:05.00", OptionKind::time_shift, false, true, 5000, ""},
        {"-t-09:59:59.99", OptionKind::time_shift, true, true, 35999990, ""},
        {"-t+10:00:00.00", OptionKind::time_shift, false, true, 36000000, ""},
        // the forms of people's own habits, read as time_code_test checks
        {"-t+2.5", OptionKind::time_shift, false, true, 2500, ""},
        {"-t-0.04", OptionKind::time_shift, true, true, 40, ""},
        {"-t+0:00:02.5", OptionKind::time_shift, false, true, 2500, ""},
        {"-t-0:00:02.345", OptionKind::time_shift, true, true, 2345, ""},
        {"-t+00:00:02,500", OptionKind::time_shift, false, true, 2500, ""},
        {"-t+9:59:59.99", OptionKind::time_shift, false, true, 35999990, ""},
        {"-t+0:59:59.99", OptionKind::time_shift, false, true, 3599990, ""},
        {"-t+0:00:05.505", OptionKind::time_shift, false, true, 5505, ""},
        {"-t+0:00:05.0", OptionKind::time_shift, false, true, 5000, ""},
        {"-t+000:00:05.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:05.00 ", OptionKind::time_shift, false, false, 0, ""},
        {"-t+9:99:99.99", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:60:00.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:60.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0-00-05-00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:01:30", OptionKind::time_shift, false, true, 90000, ""},
        {"-t-0:00:05", OptionKind::time_shift, true, true, 5000, ""},
        {"-t+800ms", OptionKind::time_shift, false, true, 800, ""},
        {"-t-2.5s", OptionKind::time_shift, true, true, 2500, ""},
        {"-t+800", OptionKind::time_shift, false, true, 800000, ""},  // a number alone is seconds
        {"-t+0.01.30", OptionKind::time_shift, false, false, 0, ""},
        {"-t+2.5000", OptionKind::time_shift, false, false, 0, ""},
        {"-t", OptionKind::time_shift, false, false, 0, ""},
        {"-t+", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:0a:05.00", OptionKind::time_shift, false, false, 0, ""},
        // the sign left out: read from the next place these would shift by 5 s and 5 h
        {"-t10:00:05.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t55:00:05.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t0:00:05.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t2.5", OptionKind::time_shift, false, false, 0, ""},
        {"-t00:00:05.00", OptionKind::time_shift, false, false, 0, ""},  // a zero is a digit too
        {"-t05", OptionKind::time_shift, false, false, 0, ""},
        {"-f+part1.avi", OptionKind::video_shift, false, true, 0, "part1.avi"},
        {"-f-part1.avi", OptionKind::video_shift, true, true, 0, "part1.avi"},
        {"-fpart1.avi", OptionKind::video_shift, false, true, 0, "part1.avi"},
        // a name left out is no file's
        {"-f+", OptionKind::video_shift, false, false, 0, ""},
        {"-f-", OptionKind::video_shift, true, false, 0, ""},
        {"-f", OptionKind::video_shift, false, false, 0, ""},
        {"-stable.txt", OptionKind::soft_table, false, true, 0, "table.txt"},
        {"-htable.txt", OptionKind::hard_table, false, true, 0, "table.txt"},
        {"-h", OptionKind::hard_table, false, false, 0, ""},
        {"-s", OptionKind::soft_table, false, false, 0, ""},
        {"-aen.srt", OptionKind::align, false, true, 0, "en.srt"},
        {"-a", OptionKind::align, false, false, 0, ""},
        {"-x", OptionKind::unknown, false, true, 0, ""},
        {"t+0:00:05.00", OptionKind::unknown, false, true, 0, ""},
        {"-T+0:00:05.00", OptionKind::unknown, false, true, 0, ""},
        {"", OptionKind::unknown, false, true, 0, ""},
        {"-", OptionKind::unknown, false, true, 0, ""},
    };
    for (const Case& c : cases) {
        // A std::string cannot be made from a null pointer, so the first case needs a label of its
        // own.
        std::string label = c.argument == nullptr ? "no argument" : c.argument;
        OptionRequest request = parse_option(c.argument);
        EXPECT_EQ(request.kind, c.kind) << label;
        // Holds for refused arguments too: "-f-" has no name, yet its sign has been read as
        // backward.
        EXPECT_EQ(request.backward, c.backward) << label;
        EXPECT_EQ(request.valid, c.valid) << label;
        // After a refusal nothing is promised about shift, so it is compared only for accepted
        // arguments.
        if (c.valid) {
            EXPECT_EQ(request.shift, c.shift) << label;
        }
        EXPECT_EQ(request.name, c.name) << label;
        // The text as typed is kept even for unknown and refused options, since messages quote it.
        // Only the null argument leaves it empty.
        EXPECT_EQ(request.argument, c.argument == nullptr ? "" : c.argument) << label;
    }
}

// A rate is held as a fraction of whole numbers, so 23.976 stays exactly 23976/1000 and picks up
// no rounding as a floating-point value would.
TEST(ParseOption, ReadsFrameRatesAsExactFractions) {
    struct Case {
        const char* argument;
        Fraction source;
        Fraction target;
        const char* source_text;
        const char* target_text;
    };
    // The last two cases stand at the limit. 999999999 is the largest part accepted, above or
    // below the line. "2.50000000" has eight decimals and gives 250000000/100000000; a ninth would
    // take both parts past the limit.
    const Case cases[] = {
        {"-r25:23.976", {25, 1}, {23976, 1000}, "25", "23.976"},
        {"-r29.97:25", {2997, 100}, {25, 1}, "29.97", "25"},
        {"-r24000/1001:25", {24000, 1001}, {25, 1}, "24000/1001", "25"},
        {"-r0.5:025", {5, 10}, {25, 1}, "0.5", "025"},
        {"-r999999999:1/999999999", {999999999, 1}, {1, 999999999}, "999999999", "1/999999999"},
        {"-r2.50000000:1", {250000000, 100000000}, {1, 1}, "2.50000000", "1"},
    };
    for (const Case& c : cases) {
        OptionRequest request = parse_option(c.argument);
        EXPECT_EQ(request.kind, OptionKind::frame_rate) << c.argument;
        EXPECT_TRUE(request.valid) << c.argument;
        // Numerator and denominator are compared apart, so a reduced fraction would fail: "0.5"
        // has to be 5/10 and not 1/2.
        EXPECT_EQ(request.source_rate.numerator, c.source.numerator) << c.argument;
        EXPECT_EQ(request.source_rate.denominator, c.source.denominator) << c.argument;
        EXPECT_EQ(request.target_rate.numerator, c.target.numerator) << c.argument;
        EXPECT_EQ(request.target_rate.denominator, c.target.denominator) << c.argument;
        // The texts keep what the numbers lose, such as the leading zero of "025".
        EXPECT_EQ(request.source_rate_text, c.source_text) << c.argument;
        EXPECT_EQ(request.target_rate_text, c.target_text) << c.argument;
    }
}

TEST(ParseOption, RefusesFrameRatesThatAreNotPositiveNumbers) {
    // Some of these fail only after a good start. "-r25:23:976" reads 25 and 23, then meets a
    // colon where the argument should end. "-r2.5/2:25" reads 2.5 and finds '/' in place of the
    // colon, since a decimal cannot be part of a fraction. "-r.5:23.976" has no digit before the
    // point, and "-r0/5:25" is well formed but comes to zero.
    const char* const arguments[] = {
        "-r", "-r25", "-r25:", "-r:25", "-r:", "-r25:23.976x", "-r25:23:976", "-r25 :23.976", "-r 25:23.976",
        "-r0:25", "-r25:0.000", "-r0/5:25", "-r1/0:25", "-r-25:23.976", "-r+25:23.976", "-r25:-23.976",
        "-r25.:23.976", "-r.5:23.976", "-r25/:23.976", "-r/25:23.976", "-r24000/1001/2:25", "-r2.5/2:25",
        "-r1e3:25", "-r25,0:23.976",
        "-r1000000000:25",                  // one past what a part may hold
        "-r25:99999999999999999999999999",  // past 64 bits
        "-r25:1.000000000",                 // 10^9 below the point
        "-r25:1/1000000000",
    };
    for (const char* argument : arguments) {
        OptionRequest request = parse_option(argument);
        // A refused rate is still the frame rate option, which lets a caller tell a bad value from
        // an unknown letter.
        EXPECT_EQ(request.kind, OptionKind::frame_rate) << argument;
        EXPECT_FALSE(request.valid) << argument;
        EXPECT_EQ(request.argument, argument) << argument;
    }
}

TEST(ReadsAsOption, TellsEveryOptionValidOrNotFromAFileName) {
    struct Case {
        const char* argument;
        bool option;
    };
    // "-a+0:00:01.00" is an option because only the letter decides; what follows would be its file
    // name. "./-t+0:00:05.00" shows how a file whose name looks like an option can still be given:
    // the path no longer begins with a dash.
    const Case cases[] = {
        {"-t+0:00:05.00", true},
        {"-t-0:00:02.50", true},
        {"-t", true},
        {"-t+0:00:5", true},  // a value -t refuses is still the option
        {"-f+part1.avi", true},
        {"-fpart1.avi", true},
        {"-stable.txt", true},
        {"-h", true},
        {"-r25:23.976", true},
        {"-r25:", true},
        {"-a", true},
        {"-a+0:00:01.00", true},
        {"--help", true},
        {"--version", true},
        {"/?", true},
        {"ep1.srt", false},
        {"-x", false},
        {"-T+0:00:05.00", false},  // the options are lower case
        {"-", false},
        {"", false},
        {"--helpful.srt", false},
        {"--", false},
        {"/?.srt", false},
        {"./-t+0:00:05.00", false},
        {"a-t+0:00:05.00", false},
    };
    for (const Case& c : cases) EXPECT_EQ(reads_as_option(c.argument), c.option) << c.argument;
}

TEST(OptionWithoutValue, IsTheOptionWhenNothingFollowsItsLetterOrItsSign) {
    struct Case {
        const char* argument;
        char letter;  // 0: none
    };
    // After -a, -r and -s a sign is already the first character of a value, so "-a-" and "-r+"
    // have one and give null, while "-t+" and "-f-" are still waiting for theirs.
    const Case cases[] = {
        {"-t", 't'}, {"-t+", 't'}, {"-t-", 't'}, {"-f", 'f'}, {"-f+", 'f'}, {"-f-", 'f'}, {"-s", 's'},
        {"-h", 'h'}, {"-r", 'r'}, {"-a", 'a'},
        {"-t+2.5", 0}, {"-fx.avi", 0}, {"-s+", 0},  // a table may be named "+"
        {"-a-", 0}, {"-r+", 0}, {"-x", 0}, {"-", 0}, {"ref.srt", 0},
    };
    for (const Case& c : cases) {
        const OptionEntry* entry = option_without_value(c.argument);
        // Null is turned into 0 to match the cases; a letter is enough to tell the entries apart,
        // as no two share one.
        EXPECT_EQ(entry == nullptr ? 0 : entry->letter, c.letter) << c.argument;
    }
}

TEST(ValueWrittenTogether, GivesTheOneArgumentASignWhereTheOptionTakesOne) {
    struct Case {
        const char* option;
        const char* value;
        const char* together;
    };
    // A sign typed with the value is kept and no second one is added, so "-t" and "-0:00:02.50" do
    // not become "-t+-0:00:02.50". For -a the plus of "+ref.srt" belongs to the name and passes
    // through unchanged.
    const Case cases[] = {
        {"-t", "2.5", "-t+2.5"},  // no sign: forward, as the message shows
        {"-t", "+2.5", "-t+2.5"},
        {"-t", "-0:00:02.50", "-t-0:00:02.50"},
        {"-t-", "2.5", "-t-2.5"},
        {"-f", "film.mkv", "-f+film.mkv"},
        {"-f-", "film.mkv", "-f-film.mkv"},
        {"-a", "ref.srt", "-aref.srt"},
        {"-a", "+ref.srt", "-a+ref.srt"},
        {"-h", "table.txt", "-htable.txt"},
        {"-s", "table.txt", "-stable.txt"},
        {"-r", "25:23.976", "-r25:23.976"},
    };
    for (const Case& c : cases) EXPECT_EQ(value_written_together(c.option, c.value), c.together) << c.together;
}
