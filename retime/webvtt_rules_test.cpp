/*
 * Runs webvtt_pass over texts held in memory and compares the moved text and the report's counts
 * with expected ones. The short tests spell out input and output by hand. The two long ones build
 * both side by side, line by line, in a GeneratedFile, so the expected text comes from the test's
 * own tables and sums and not from the pass. Their draws start from a fixed seed, and the order of
 * the calls that draw or add lines decides what the file holds. The last test places a line end
 * exactly at the edge of a read.
 */
#include "retime/webvtt_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/memory_passes.h"

namespace {

// Binds the pass under test, so a caller gives only the text, the rule and the size of the reads
// the text arrives in. The result carries both the output and the report.
PassResult run_pass(const std::string& input, const ShiftRule& rule, std::size_t chunk) {
    return run_pass_in_memory(webvtt_pass, input, rule, chunk);
}

}  // namespace

// Each row isolates one rule of the format. In the second row the cue starts at 59 s and takes 1
// s, so its <01:01.000> becomes 01:02.000, although a cue starting at that time would take 5 s;
// <01:00.000> after the empty line belongs to no cue and stays.
TEST(RewriteWebvtt, MovesCuesAndTheirTimestampsAndKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
        // Lines that hold the arrow but cannot be read as a timing line. A note without an arrow
        // does not count, even with a time in it.
        long untimed;
        long first_untimed;
        // Zero in every row, as the rule here only moves times forward; stopping at zero has its
        // own test below.
        long clamped;
    };
    // The rule gives 1000 ms to a start before one minute and 5000 ms from then on.
    const Case cases[] = {
        {"header, blocks and identifiers stay",
         "WEBVTT A header\nX-TIMESTAMP-MAP=LOCAL:00:00:00.000,MPEGTS:0\n\n"
         "STYLE\n::cue { color: lime }\n\nREGION\nid:fred width:40%\n\n"
         "NOTE a note <00:01.000>\n00:02.000 in a note\n\nid a\n00:01.000 --> 00:02.000 align:start position:10%\nHi\n",
         "WEBVTT A header\nX-TIMESTAMP-MAP=LOCAL:00:00:00.000,MPEGTS:0\n\n"
         "STYLE\n::cue { color: lime }\n\nREGION\nid:fred width:40%\n\n"
         "NOTE a note <00:01.000>\n00:02.000 in a note\n\nid a\n00:02.000 --> 00:03.000 align:start position:10%\nHi\n",
         0, 0, 0},
        {"the timestamps of a cue take its shift, not their own",
         "WEBVTT\n\n00:59.000 --> 01:05.000\nthis<01:01.000><c> will</c><01:03.500> go\n<00:59.500>\n\n"
         "<01:00.000> after the cue\n",
         "WEBVTT\n\n01:00.000 --> 01:06.000\nthis<01:02.000><c> will</c><01:04.500> go\n<01:00.500>\n\n"
         "<01:00.000> after the cue\n",
         0, 0, 0},
        {"a cue straight after the text of another", "WEBVTT\n\n00:01.000 --> 00:02.000\na<00:01.500>\n"
         "01:00.000 --> 01:01.000\nb<01:00.500>\n",
         "WEBVTT\n\n00:02.000 --> 00:03.000\na<00:02.500>\n01:05.000 --> 01:06.000\nb<01:05.500>\n", 0, 0, 0},
        {"hours come at one hour, in the timestamps too",
         "WEBVTT\n\n59:58.000 --> 59:59.500\n<59:59.000>x\n\n266:18:35.679 --> 266:18:37.305\ny\n",
         "WEBVTT\n\n01:00:03.000 --> 01:00:04.500\n<01:00:04.000>x\n\n266:18:40.679 --> 266:18:42.305\ny\n", 0, 0, 0},
        {"each line its own end, a mark, no end at the last",
         "\xEF\xBB\xBFWEBVTT\r\n\r\nNOTE x\r00:01.000 --> 00:02.000\r\n<00:01.500>\n\rend",
         "\xEF\xBB\xBFWEBVTT\r\n\r\nNOTE x\r00:02.000 --> 00:03.000\r\n<00:02.500>\n\rend", 0, 0, 0},
        {"unreadable cues stay, their timestamps too, and are counted",
         "WEBVTT\n\n00:01:39 --> 00:01:41.040\n<00:01:40.000>\n\n00:01:41.04 --> 00:01:42.000\n",
         "WEBVTT\n\n00:01:39 --> 00:01:41.040\n<00:01:40.000>\n\n00:01:41.04 --> 00:01:42.000\n", 2, 3, 0},
        {"text that is no timestamp", "WEBVTT\n\n00:01.000 --> 00:02.000\n<b>1 < 2</b> <00:01.5> <00:01.500 <1:00.000>\n",
         "WEBVTT\n\n00:02.000 --> 00:03.000\n<b>1 < 2</b> <00:01.5> <00:01.500 <1:00.000>\n", 0, 0, 0},
        {"the first line is never a cue", "WEBVTT 00:01.000 --> 00:02.000\n", "WEBVTT 00:01.000 --> 00:02.000\n", 0, 0, 0},
        {"hours of one digit, kept until they need two",
         "WEBVTT\n\n0:00:00.000 --> 00:00:01.000\n<0:00:00.500>\n\n9:59:59.500 --> 9:59:59.900\n",
         "WEBVTT\n\n0:00:01.000 --> 00:00:02.000\n<0:00:01.500>\n\n10:00:04.500 --> 10:00:04.900\n", 0, 0, 0},
        {"form feeds for blanks, no blanks, settings straight after the end",
         std::string("WEBVTT\n\n\f00:01.000\f-->\f00:02.000\n\n00:03.000-->00:04.000x\n\n") +
             std::string("00:05.000 --> 00:06.000\0align:end\n", 34),
         std::string("WEBVTT\n\n\f00:02.000\f-->\f00:03.000\n\n00:04.000-->00:05.000x\n\n") +
             std::string("00:06.000 --> 00:07.000\0align:end\n", 34),
         0, 0, 0},
        {"a timestamp that runs on is none", "WEBVTT\n\n00:01.000 --> 00:02.0001\n00:01.000x --> 00:02.000\n",
         "WEBVTT\n\n00:01.000 --> 00:02.0001\n00:01.000x --> 00:02.000\n", 2, 3, 0},
        {"so does one of the usual form with hours", "WEBVTT\n\n00:00:01.000 --> 00:00:02.0001\nA\n",
         "WEBVTT\n\n00:00:01.000 --> 00:00:02.0001\nA\n", 1, 3, 0},
        {"an unreadable timing line ends the cue before it",
         "WEBVTT\n\n00:01.000 --> 00:02.000\na<00:01.500>\n00:01:39 --> 00:01:41.040\n<00:01.500>\n",
         "WEBVTT\n\n00:02.000 --> 00:03.000\na<00:02.500>\n00:01:39 --> 00:01:41.040\n<00:01.500>\n", 1, 5, 0},
        {"a cue's text with the arrow is a timing line gone wrong",
         "WEBVTT\n\n00:01.000 --> 00:02.000\nGo --> there\n<00:01.500>\n",
         "WEBVTT\n\n00:02.000 --> 00:03.000\nGo --> there\n<00:01.500>\n", 1, 4, 0},
        {"so is one whose arrow comes after a timestamp",
         "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<00:00:01.500> -->x\n<00:00:01.600>\n",
         "WEBVTT\n\n00:00:02.000 --> 00:00:03.000\n<00:00:01.500> -->x\n<00:00:01.600>\n", 1, 4, 0},
        {"usual timestamps before one that widens or one of another form: each moved once",
         "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<00:00:01.500>a<99:59:59.000>b<00:00:01.600>\n"
         "<00:00:01.500>a<1:00:00.000>b\n",
         "WEBVTT\n\n00:00:02.000 --> 00:00:03.000\n<00:00:02.500>a<100:00:00.000>b<00:00:02.600>\n"
         "<00:00:02.500>a<1:00:01.000>b\n",
         0, 0, 0},
        {"a line of blanks does not end a cue", "WEBVTT\n\n00:01.000 --> 00:02.000\n \t\n<00:01.500>\n",
         "WEBVTT\n\n00:02.000 --> 00:03.000\n \t\n<00:02.500>\n", 0, 0, 0},
        // the format's parser ends the header block before a line with the arrow and reads it as a cue
        {"a timing line among the header lines is a cue",
         "WEBVTT\nKind: captions\n00:01.000 --> 00:02.000\n<00:01.500>\n",
         "WEBVTT\nKind: captions\n00:02.000 --> 00:03.000\n<00:02.500>\n", 0, 0, 0},
    };
    ShiftRule rule = shift_by_start_rule();
    for (const Case& c : cases) {
        // The braces follow the order of the expectation's fields: name, output, then the three
        // counts. The name tells which row failed.
        expect_cue_pass(webvtt_pass, c.input, rule, {c.name, c.output, c.untimed, c.first_untimed, c.clamped});
    }
}

// A cue's inner timestamps take its full shift and are then stopped at zero one by one, so their
// distances can shrink just as the cue's length does.
TEST(RewriteWebvtt, TimesInsideACueStopAtZeroAsItsTimesDo) {
    PassResult pass =
        run_pass("WEBVTT\n\n00:02.000 --> 00:05.000\n<00:01.000>a<00:04.000>b\n", constant_shift_rule(-3000), 1 << 20);
    // With -3000 ms the start 2.000 and the stamp 1.000 would both fall below zero and become 0;
    // the end goes from 5.000 to 2.000 and the stamp 4.000 to 1.000.
    EXPECT_EQ(pass.output, "WEBVTT\n\n00:00.000 --> 00:02.000\n<00:00.000>a<00:01.000>b\n");
    // Two times stopped at zero, but they belong to one cue, and the count is of cues.
    EXPECT_EQ(pass.report.clamped_events, 1);
}

// Many buffers' worth of cues in every form, with timestamps in their text
// and every kind of line end: each must come out as it does alone, and the
// untimed lines with their numbers, however far in.
TEST(RewriteWebvtt, ALongFileOfMixedFormsMovesCueByCue) {
    struct Timing {
        const char* input;
        const char* output;
        bool late;  // its start takes the rule's 5 s, the shift its text's timestamps take too
    };
    // The start alone picks the shift: 00:00:59.000 takes 1 s though its end lies past the minute.
    // 99:59:58.500 becomes 100:00:03.500, one byte longer, so the output does not keep the input's
    // offsets.
    const Timing timings[] = {
        {"00:00:01.000 --> 00:00:02.000", "00:00:02.000 --> 00:00:03.000", false},
        {"00:01:01.000 --> 00:01:02.000 align:start", "00:01:06.000 --> 00:01:07.000 align:start", true},
        {"00:00:59.000 --> 00:01:10.000 line:0", "00:01:00.000 --> 00:01:11.000 line:0", false},
        {"99:59:58.500 --> 99:59:59.900", "100:00:03.500 --> 100:00:04.900", true},
        {"01:00.000 --> 01:02.000", "01:05.000 --> 01:07.000", true},
        {"00:00:01.000 -->00:00:02.000", "00:00:02.000 -->00:00:03.000", false},
    };
    struct Text {
        const char* input;
        const char* early;  // in a cue moved by 1 s
        const char* late;   // by 5 s
    };
    // The stamps lie before one minute, or far after it, whatever the cue's start, so a pass that
    // looked up a shift for the stamp itself would fail here: <00:00:30.000> in a late cue must
    // become 35 s, not 31 s. "<5 apples" opens like a stamp and must stay.
    const Text texts[] = {
        {"plain text", "plain text", "plain text"},
        {"<i>x</i> <5 apples", "<i>x</i> <5 apples", "<i>x</i> <5 apples"},
        {"a <00:00:30.000><c>b</c> <00:00:31.500>c", "a <00:00:31.000><c>b</c> <00:00:32.500>c",
         "a <00:00:35.000><c>b</c> <00:00:36.500>c"},
        {"<00:00:30.000> then <00:30.000>", "<00:00:31.000> then <00:31.000>", "<00:00:35.000> then <00:35.000>"},
        {"<99:59:59.000>", "<100:00:00.000>", "<100:00:04.000>"},
    };
    const long untimed_at[] = {30000, 60000, 89000};  // cues before which a note holds an arrow
    GeneratedFile file;
    file.seed = 11;
    add_line(file, "WEBVTT", "\n", "WEBVTT", "\n");
    add_line(file, "", "\n", "", "\n");
    for (long cue = 1; cue <= 90000; ++cue) {
        if (cue == untimed_at[0] || cue == untimed_at[1] || cue == untimed_at[2]) {
            // The arrow makes this note an untimed line to be counted, and its stamp stays because
            // no cue is open: the line before it is empty. One text serves as both input and
            // output.
            add_untimed_line(file, "NOTE a --> b <00:00:30.000>", "\n");
            // Ends the note's block, so that the next cue's identifier or timing line starts a new
            // one.
            add_line(file, "", "\n", "", "\n");
        }
        if (draw(file, 2) == 0) add_line(file, std::to_string(cue), std::to_string(cue));
        // Six draws in ten take the first, usual form; the others choose among all six, so runs of
        // usual cues are broken by odd ones at irregular places.
        const Timing& timing = timings[draw(file, 10) < 6 ? 0 : draw(file, 6)];
        add_line(file, timing.input, timing.output);
        // The count is drawn once, before the loop, and gives a cue no text, one line or two.
        for (unsigned k = draw(file, 3); k > 0; --k) {
            const Text& text = texts[draw(file, 5)];
            // The choice hangs on the cue's timing, not on the text, as the stamps share the cue's
            // shift.
            add_line(file, text.input, timing.late ? text.late : text.early);
        }
        add_line(file, "", "");
    }
    expect_pass_of_file(webvtt_pass, file, shift_by_start_rule());
}

// Most cues usual, with and without identifiers, settings, text or
// timestamps in it, some stopping at zero, and only three notes the line rules
// must see, far apart: the helpers' shares go through whole, each beginning
// between cues, and what they moved and counted is what one pass alone makes.
TEST(RewriteWebvtt, ALongFileOfUsualCuesMovesInSharesAsInOnePass) {
    const long untimed_at[] = {50000, 100000, 119000};
    GeneratedFile file;
    file.seed = 13;
    add_line(file, "WEBVTT", "\n", "WEBVTT", "\n");
    add_line(file, "", "\n", "", "\n");
    for (long cue = 1; cue <= 120000; ++cue) {
        if (cue == untimed_at[0] || cue == untimed_at[1] || cue == untimed_at[2]) {
            add_untimed_line(file, "NOTE a --> b", "\n");
            add_line(file, "", "\n", "", "\n");
        }
        if (draw(file, 2) == 0) add_line(file, std::to_string(cue), std::to_string(cue));
        // Cues are one second apart and 800 ms long, with the stamp 300 ms in. The last starts at
        // 120000 s, which is 33:20:00, so hours keep two digits and no time changes its width.
        long start = cue * 1000, end = start + 800, inner = start + 300;
        // The bounds lie between whole seconds, so no start falls on one: cues 601 to 659 stop at
        // zero, while 600 and 660 move forward by 1 s.
        bool to_zero = start > 600500 && start < 659500;  // every time goes past zero and stops there
        // Adds one for a cue however many of its times stop, 59 in all.
        file.clamped += to_zero;
        // Start, end and stamp go through the same choice, made from the start: cue 659 ends at
        // 659800 ms, past the bound, and still goes to zero.
        auto moved = [&](long time) { return usual_time_text(to_zero ? 0 : time + 1000, '.'); };
        const char* settings = draw(file, 3) == 0 ? " align:start line:0" : "";
        add_line(file, usual_time_text(start, '.') + " --> " + usual_time_text(end, '.') + settings,
                 moved(start) + " --> " + moved(end) + settings);
        for (unsigned k = draw(file, 3); k > 0; --k) {
            if (draw(file, 2) == 0) {
                add_line(file, "Hello <b>world</b>", "Hello <b>world</b>");
            } else {
                add_line(file, "a <" + usual_time_text(inner, '.') + "><c>b</c>", "a <" + moved(inner) + "><c>b</c>");
            }
        }
        add_line(file, "", "");
    }
    expect_pass_of_file(webvtt_pass, file, back_past_zero_rule());
}

// A read that ends with the CR LF of a line in a cue, as the first 64 KB read ahead to tell the
// format may: one line end, no empty line after it, so the cue and its timestamps go on.
TEST(RewriteWebvtt, ACrLfThatEndsAReadInsideACueIsOneLineEnd) {
    const std::size_t read = 64 * 1024;
    // Input and expected text come from the same builder. Their times have equal widths, so the
    // filler is the same and the line end falls at the same place in both.
    auto cue_file = [read](const char* start, const char* end, const char* stamp) {
        std::string text = std::string("WEBVTT\r\n\r\n") + start + " --> " + end + "\r\n";
        while (text.size() + 70 < read - 2) text += std::string(68, 'x') + "\r\n";
        // Fills up to two bytes before the edge. The loop stops with 1 to 70 bytes to go, here 43,
        // so this line cannot be empty; an empty one would end the cue and spoil the test.
        text += std::string(read - 2 - text.size(), 'y') + "\r\n";
        // The stamp is the first thing after the edge, and it moves only if the cue is still open
        // there.
        return text + "<" + stamp + ">z\r\n\r\n";
    };
    const std::string input = cue_file("00:00:01.000", "00:00:05.000", "00:00:03.500");
    // Checks the layout itself: were the CR LF elsewhere, the test would pass without trying the
    // edge.
    ASSERT_EQ(input.substr(read - 2, 2), "\r\n");
    const std::string expected = cue_file("00:00:02.000", "00:00:06.000", "00:00:04.500");
    // Both smaller sizes divide 64 KB, so in each run a read ends right after that CR LF.
    for (std::size_t chunk : {read, read / 2, std::size_t(4096)}) {
        PassResult pass = run_pass(input, constant_shift_rule(1000), chunk);
        // Compared as a plain truth value, so a failure names the read size and does not print two
        // texts of 64 KB.
        EXPECT_TRUE(pass.output == expected) << "reads of " << chunk;
        EXPECT_EQ(pass.report.untimed_lines, 0) << "reads of " << chunk;
    }
}
