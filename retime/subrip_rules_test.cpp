/*
 * These tests push SubRip text through subrip_pass in memory and compare the result byte for byte
 * with the text expected. A table of short inputs covers the forms of a timing line one at a time,
 * and a single cue checks a shift that changes with time. Two generated files of over a hundred
 * thousand cues then check the same rules at length. For those, input and expected output are
 * built up side by side in one GeneratedFile, together with the counts the pass should report.
 */
#include "retime/subrip_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "retime/shift_table.h"
#include "tests/memory_passes.h"

namespace {

// Fixes the pass to subrip_pass, so that a test which checks the output itself gives only the
// text, the rule and the chunk.
PassResult run_pass(const std::string& input, const ShiftRule& rule, std::size_t chunk) {
    return run_pass_in_memory(subrip_pass, input, rule, chunk);
}

}  // namespace

TEST(RewriteSubrip, MovesTimingLinesAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        TimeValue shift;
        std::string input;
        std::string output;
        long untimed;
        long first_untimed;
        long clamped;
    };
    // The largest time is 596:31:23,647, which is 2147483647 ms, the top of a signed 32-bit
    // integer. A start of 596:31:23,000 moved by 1000 would pass it, so it stops there and is
    // counted, while 596:31:22,647 lands on it exactly and is not. Hours keep the digits they were
    // read with until the value needs more: 9:59:59,000 becomes 10:00:01,000, and 59:59,500, read
    // without hours, becomes 01:00:00,500. A line left as it was counts as untimed only if it
    // holds "-->" and starts like a timing line.
    const Case cases[] = {
        {"cues", 1500, "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n",
         "1\n00:00:02,500 --> 00:00:04,000\nHello\n\n2\n00:00:04,500 --> 00:00:05,500\nWorld\n", 0, 0, 0},
        {"each line its own end, last without one", 1000,
         "1\r\n00:00:01,000 --> 00:00:02,000\nA\r\rB\r\n\n\n2\r00:00:03,000 --> 00:00:04,000\rC",
         "1\r\n00:00:02,000 --> 00:00:03,000\nA\r\rB\r\n\n\n2\r00:00:04,000 --> 00:00:05,000\rC", 0, 0, 0},
        {"byte order mark", 1000, "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\nA\n",
         "\xEF\xBB\xBF" "1\n00:00:02,000 --> 00:00:03,000\nA\n", 0, 0, 0},
        {"dots, spacing and coordinates kept", 250,
         "7\n00:00:38.500   -->00:00:41.628  X1:243 X2:478 Y1:374 Y2:410\n",
         "7\n00:00:38.750   -->00:00:41.878  X1:243 X2:478 Y1:374 Y2:410\n", 0, 0, 0},
        {"text after the end time", -894, "421\r\n00:31:37,894 --> 00:31:39,928 hack the gibson\r\n",
         "421\r\n00:31:37,000 --> 00:31:39,034 hack the gibson\r\n", 0, 0, 0},
        {"the usual form, then a tab", 1000, "1\n00:00:01,000 --> 00:00:02,000\tX1:1\n",
         "1\n00:00:02,000 --> 00:00:03,000\tX1:1\n", 0, 0, 0},
        {"the usual form, out of range or run on", 1000,
         "1\n00:61:00,000 --> 00:00:02,000\n2\n00:00:01,000 --> 00:00:02,0001\n3\n00:00:01;000 --> 00:00:02,000\n",
         "1\n00:61:00,000 --> 00:00:02,000\n2\n00:00:01,000 --> 00:00:02,0001\n3\n00:00:01;000 --> 00:00:02,000\n",
         3, 2, 0},
        {"a mangled arrow", 1000, "94\n00:07:02,636 - > 00:07:04,792\n", "94\n00:07:03,636 - > 00:07:05,792\n", 0, 0, 0},
        {"hours widen", 2000, "1\n9:59:59,000 --> 9:59:59,900\nx\n", "1\n10:00:01,000 --> 10:00:01,900\nx\n", 0, 0, 0},
        {"each time widens alone", 2000, "1\n09:59:57,000 --> 99:59:59,000 a\n",
         "1\n09:59:59,000 --> 100:00:01,000 a\n", 0, 0, 0},
        {"the clamp at zero", -5000, "1\n00:00:02,000 --> 00:00:07,000\n2\n00:00:01,000 --> 00:00:03,000\n",
         "1\n00:00:00,000 --> 00:00:02,000\n2\n00:00:00,000 --> 00:00:00,000\n", 0, 0, 2},
        {"the clamp at the top", 1000, "1\n596:31:23,000 --> 596:31:23,647\n",
         "1\n596:31:23,647 --> 596:31:23,647\n", 0, 0, 1},
        {"short fields are written out whole", 1000, "9999\n00:00:0,500 --> 00:00:2,00\n1\n00:01:39 --> 00:01:41,04\n",
         "9999\n00:00:01,500 --> 00:00:03,000\n1\n00:01:40,000 --> 00:01:42,004\n", 0, 0, 0},
        {"unreadable timing lines stay and are counted", 1000,
         "1\n00:00:0x,000 --> 00:00:02,000\nA\n\n2\n00:00:01,000 --> 00:00:02,000x\nB\n-->\n",
         "1\n00:00:0x,000 --> 00:00:02,000\nA\n\n2\n00:00:01,000 --> 00:00:02,000x\nB\n-->\n", 3, 2, 0},
        {"text with digits and dashes is text", 1000, "1\n00:00:01,000 --> 00:00:02,000\n1984 - 12:00:00,000 - >\n-- no\n",
         "1\n00:00:02,000 --> 00:00:03,000\n1984 - 12:00:00,000 - >\n-- no\n", 0, 0, 0},
        {"an arrow in a cue's text is text", 1000, "1\n00:00:01,000 --> 00:00:02,000\nGo --> there\n -> not one\n",
         "1\n00:00:02,000 --> 00:00:03,000\nGo --> there\n -> not one\n", 0, 0, 0},
        {"below zero: moved, and written without the sign from zero on", 7300,
         "1\n-00:00:06,843 --> -00:00:02,850\nA\n2\n-0:00:04,567 --> 00:00:01,234\n",
         "1\n00:00:00,457 --> 00:00:04,450\nA\n2\n0:00:02,733 --> 00:00:08,534\n", 0, 0, 0},
        {"below zero at the start alone: not the usual form", 5000, "1\n-00:00:01,000 --> 00:00:02,000\nA\n",
         "1\n00:00:04,000 --> 00:00:07,000\nA\n", 0, 0, 0},
        {"below zero still: kept at zero and counted", 1000, "1\n-00:00:04,567 --> -00:00:03,456\n",
         "1\n00:00:00,000 --> 00:00:00,000\n", 0, 0, 1},
        {"below zero and unreadable: counted", 1000, "1\n-00:00:0x,000 --> 00:00:01,000\n2\n-00:01 --> 00:02,000\n",
         "1\n-00:00:0x,000 --> 00:00:01,000\n2\n-00:01 --> 00:02,000\n", 2, 2, 0},
        {"without hours, until an hour needs them", 1000, "1\n00:01,500 --> 00:03,000\n2\n59:59,500 --> 59:59.900\n",
         "1\n00:02,500 --> 00:04,000\n2\n01:00:00,500 --> 01:00:00.900\n", 0, 0, 0},
        {"minutes or seconds of 60", 1000,
         "1\n00:60:00,000 --> 00:00:02,000\n2\n00:00:01,000 --> 00:00:60,000\n3\n60:00,000 --> 60:01,000\n",
         "1\n00:60:00,000 --> 00:00:02,000\n2\n00:00:01,000 --> 00:00:60,000\n3\n60:00,000 --> 60:01,000\n", 3, 2, 0},
        {"nine hour digits kept", 1000, "1\n000000001:00:00,000 --> 000000001:00:01,000\n",
         "1\n000000001:00:01,000 --> 000000001:00:02,000\n", 0, 0, 0},
        {"exactly at the top: not stopped", 1000, "1\n596:31:22,647 --> 596:31:22,647\n",
         "1\n596:31:23,647 --> 596:31:23,647\n", 0, 0, 0},
        {"an arrow in a line that starts as a timing line", 1000,
         "1\n00:00:01,000 --> 00:00:02,000\n12 Go --> there\n--> 00:00:01,000\n- 00:00:01,000 --> x\n",
         "1\n00:00:02,000 --> 00:00:03,000\n12 Go --> there\n--> 00:00:01,000\n- 00:00:01,000 --> x\n", 3, 3, 0},
        {"a speaker's dash: text", 1000, "1\n00:00:01,000 --> 00:00:02,000\n- Go --> there\n- \xD0\x98\xD0\xB4\xD0\xB8 --> \n",
         "1\n00:00:02,000 --> 00:00:03,000\n- Go --> there\n- \xD0\x98\xD0\xB4\xD0\xB8 --> \n", 0, 0, 0},
        {"nothing", 1000, "", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The braces fill the expected values by position: name, output, untimed lines, first
        // untimed line, clamped cues. The three counts are all long, so two of them swapped would
        // still compile.
        expect_cue_pass(subrip_pass, c.input, constant_shift_rule(c.shift),
                        {c.name, c.output, c.untimed, c.first_untimed, c.clamped});
    }
}

TEST(RewriteSubrip, TheSoftRuleShiftsByWholeMilliseconds) {
    // 1:00 became 1:02 and 2:00 became 2:06: at 1:01.234 the difference is
    // 2000 + 4000 * 1234 / 60000 = 2082.27 ms, cut to 2082.
    ShiftTable table;
    table.count = 2;
    // A point pairs an old time with its new one, both in milliseconds; here the difference is
    // 2000, and at the next point it is 6000.
    table.points[0] = ShiftPoint{60000, 62000};
    table.points[1] = ShiftPoint{120000, 126000};
    PassResult pass = run_pass("1\n00:01:01,234 --> 00:01:02,000\n", soft_table_rule(table), 1 << 20);
    // Both times move by the 2082 ms found at the start: 61234 becomes 63316 and 62000 becomes
    // 64082, so the cue still lasts 766 ms. Worked out at its own place, the end would have moved
    // by 2000 + 4000 * 2000 / 60000, cut to 2133.
    EXPECT_EQ(pass.output, "1\n00:01:03,316 --> 00:01:04,082\n");
}

// Many buffers' worth of cues in every form, among lines of text that look
// like timing lines, with every kind of line end: each must come out as it
// does alone, and the untimed lines with their numbers, however far in.
TEST(RewriteSubrip, ALongFileOfMixedFormsMovesCueByCue) {
    struct Form {
        const char* input;
        const char* output;  // moved by a second
    };
    // The first form must stay the usual one, since the draw below favours index 0. In the fourth
    // only the start passes 100 hours, so the line grows by one byte and the end keeps two hour
    // digits. "Go -->" holds a readable time but starts as text, so it stays.
    const Form forms[] = {
        {"00:00:01,000 --> 00:00:02,000", "00:00:02,000 --> 00:00:03,000"},
        {"01:02:03.004 --> 01:02:59,999", "01:02:04.004 --> 01:03:00,999"},
        {"00:00:01,000 --> 00:00:02,000 X1:1", "00:00:02,000 --> 00:00:03,000 X1:1"},
        {"99:59:59,500 --> 99:59:58,900", "100:00:00,500 --> 99:59:59,900"},
        {"00:00:01,000 - > 00:00:02,000", "00:00:02,000 - > 00:00:03,000"},
        {"0:00:01,000 --> 0:00:02,000", "0:00:02,000 --> 0:00:03,000"},
        {"Go --> 00:00:01,000", "Go --> 00:00:01,000"},
        {"00:00:01,000 -->  00:00:02,000", "00:00:02,000 -->  00:00:03,000"},
    };
    // None of these may change or be counted. The third starts with a digit and holds "- >", but
    // only "-->" makes an unreadable line count; the last is a time with no arrow.
    const char* const texts[] = {"Hello", "", "1984 - 12:00:00,000 - >", "<i>x</i> --", "- ->", "00:00:01,000"};
    const long untimed_at[] = {40000, 80000, 119000};  // cues whose timing lines cannot be read
    GeneratedFile file;
    file.seed = 7;
    for (long cue = 1; cue <= 120000; ++cue) {
        add_line(file, std::to_string(cue), std::to_string(cue));
        if (cue == untimed_at[0] || cue == untimed_at[1] || cue == untimed_at[2]) {
            // The x breaks the seconds, but the line starts with a digit and holds "-->", so it
            // must stay as it is and be counted.
            add_untimed_line(file, "00:00:0x,000 --> 00:00:02,000", "\r\n");
        } else {
            // If draw is even, 33 of 40 cues take the usual form outright and the other 7 pick
            // among all eight, so about 85 in 100 are usual.
            const Form& form = forms[draw(file, 40) < 33 ? 0 : draw(file, 8)];
            add_line(file, form.input, form.output);
        }
        for (unsigned k = draw(file, 3); k > 0; --k) {
            const char* text = texts[draw(file, 6)];
            add_line(file, text, text);
        }
    }
    // The shift has to be the second already written into each form's output.
    expect_pass_of_file(subrip_pass, file, constant_shift_rule(1000));
}

// Most cues usual, a few with no text, some stopping at zero, and only three
// timing lines the line rules must see, far apart: the helpers' shares go
// through whole, and what they moved and counted is what one pass alone makes.
TEST(RewriteSubrip, ALongFileOfUsualCuesMovesInSharesAsInOnePass) {
    const char* const texts[] = {"Hello", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "<i>12:00</i>"};
    const long untimed_at[] = {50000, 100000, 149000};
    GeneratedFile file;
    file.seed = 5;
    for (long cue = 1; cue <= 150000; ++cue) {
        add_line(file, std::to_string(cue), std::to_string(cue));
        if (cue == untimed_at[0] || cue == untimed_at[1] || cue == untimed_at[2]) {
            add_untimed_line(file, "00:00:0x,000 --> 00:00:02,000", "\n");
        } else {
            // Cue n starts at n seconds and lasts 800 ms. The last starts at 150000 s, or
            // 41:40:00, so two hour digits are enough throughout and the lines keep the usual
            // form.
            long start = cue * 1000, end = start + 800;
            // Starts are whole seconds, so this holds for cues 601 to 659, 59 in all. The start
            // alone decides: cue 659 ends at 659800, past the upper bound, and is still expected
            // at zero, while cue 600 ends at 600800 and still moves by 1000.
            bool to_zero = start > 600500 && start < 659500;  // both times go past zero and stop there
            // Adds one for the cue, though both of its times stop.
            file.clamped += to_zero;
            add_line(file, usual_time_text(start, ',') + " --> " + usual_time_text(end, ','),
                     to_zero ? "00:00:00,000 --> 00:00:00,000"
                             : usual_time_text(start + 1000, ',') + " --> " + usual_time_text(end + 1000, ','));
        }
        for (unsigned k = draw(file, 3); k > 0; --k) {
            const char* text = texts[draw(file, 3)];
            add_line(file, text, text);
        }
        add_line(file, "", "");
    }
    // The rule has to agree with the bounds and the 1000 ms used above, as the expected lines and
    // the clamped count were made from those numbers and not from the rule.
    expect_pass_of_file(subrip_pass, file, back_past_zero_rule());
}
