// SubRip and WebVTT files: known by their content, retimed by every option, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// In milliseconds, the unit of these formats.
const std::string table_points = "00: 0:01:00.000 - 0:01:02.000\n01: 0:02:00.000 - 0:02:06.000\n";

// UTF-16 of ASCII text, with its byte order mark.
std::string utf16(const std::string& text, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    // The braces make a string of two characters, so the zero byte is kept: 'x' becomes 00 78 in
    // big-endian order and 78 00 in little-endian. A zero high byte is right for ASCII only.
    for (char c : text) bytes += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

}  // namespace

TEST(SubripWebvtt, EveryOptionMovesEveryCue) {
    struct Case {
        std::string option;
        const char* expected;  // the fixture's name between "basic." and the format's
        std::string console_rest;  // after the names
    };
    const std::string video = fixtures + "/video/";
    // One row serves both formats, since the expected name is completed with the format's
    // extension. The shifts are told in one line, the tables by a title and their points, which
    // are the same for the hard and the soft table.
    const Case cases[] = {
        {"-t+0:00:05.00", "plus5", shift_line("+0:00:05.000")},
        {"-f-" + video + "25fps.avi", "minus1", shift_line("-0:00:01.000")},
        // 3336 ms: these formats take every millisecond of it, and the summary says so
        {"-f+" + video + "ntsc-100-frames.avi", "plus3336", shift_line("+0:00:03.336")},
        {"-h" + fixtures + "/table-a.txt", "hard", hard_table_title + table_points},
        {"-s" + fixtures + "/table-a.txt", "soft", soft_table_title + table_points},
    };
    for (const char* format : {"srt", "vtt"}) {
        for (const Case& c : cases) {
            // A new folder for each case, so an output left by an earlier one cannot pass for this
            // one's.
            Folder folder;
            std::string input = fixtures + "/basic." + format, output = folder / (std::string("out.") + format);
            Outcome outcome = run_vaxlim({input, output, c.option});
            std::string label = std::string(format) + " " + c.expected;
            // The console holds the summary and any warnings after it, so an exact match also
            // shows that nothing was warned of.
            EXPECT_EQ(outcome.console, file_names(input, output) + c.console_rest) << label;
            EXPECT_EQ(read_file(output), fixture(std::string("basic.") + c.expected + "." + format)) << label;
            EXPECT_EQ(outcome.status, exit_finished) << label;
        }
    }
}

TEST(SubripWebvtt, TheContentTellsTheFormatNotTheName) {
    struct Case {
        const char* fixture;
        const char* misnamed;
        const char* expected;
        const char* shown;  // in the unit of the format found
    };
    // Each name says another format than the content, or none at all. The shift is shown to the
    // millisecond for SubRip and WebVTT but to the hundredth for SSA/ASS, which tells what format
    // was found.
    const Case cases[] = {
        {"basic.srt", "film.ass", "basic.plus5.srt", "+0:00:05.000"},
        {"basic.vtt", "film.srt", "basic.plus5.vtt", "+0:00:05.000"},
        {"basic.srt", "film", "basic.plus5.srt", "+0:00:05.000"},
        {"basic.ass", "film.vtt", "basic.plus5.ass", "+0:00:05.00"},
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / c.misnamed, fixture(c.fixture));
        // The output has no extension, so no warning about its name gets into the console text
        // compared below.
        Outcome outcome = run_vaxlim({folder / c.misnamed, folder / "out", "-t+0:00:05.00"});
        EXPECT_EQ(outcome.console, summary(folder / c.misnamed, folder / "out", c.shown)) << c.misnamed;
        EXPECT_EQ(read_file(folder / "out"), fixture(c.expected)) << c.misnamed;
        EXPECT_EQ(outcome.status, exit_finished) << c.misnamed;
    }
}

// The output keeps the input's format whatever its name; a name that says another is warned of.
TEST(SubripWebvtt, AnOutputNamedForAnotherFormatKeepsTheInputsAndIsWarnedOf) {
    struct Case {
        const char* input;
        const char* output;
        const char* expected;
        const char* named;  // the format the output's extension says; none where it says the input's or none
        const char* written;
    };
    // The extension counts in either case of letters, and .ssa and .ass are one format. Only the
    // last extension is looked at, so new.vtt.bak says nothing, and neither does a bare "vtt"
    // without a dot.
    const Case cases[] = {
        {"basic.srt", "new.vtt", "basic.plus5.srt", "WebVTT", "SubRip"},
        {"basic.vtt", "new.SRT", "basic.plus5.vtt", "SubRip", "WebVTT"},
        {"basic.ass", "new.srt", "basic.plus5.ass", "SubRip", "SSA/ASS"},
        {"basic.srt", "new.ass", "basic.plus5.srt", "SSA/ASS", "SubRip"},
        {"basic.vtt", "new.Ssa", "basic.plus5.vtt", "SSA/ASS", "WebVTT"},
        {"basic.ass", "new.ssa", "basic.plus5.ass", nullptr, "SSA/ASS"},
        {"basic.srt", "new.srt", "basic.plus5.srt", nullptr, "SubRip"},
        {"basic.vtt", "new.txt", "basic.plus5.vtt", nullptr, "WebVTT"},
        {"basic.srt", "vtt", "basic.plus5.srt", nullptr, "SubRip"},
        {"basic.srt", "new.vtt.bak", "basic.plus5.srt", nullptr, "SubRip"},
    };
    // a name that repeats the input's own, wrong as it may be, is the input's doing
    Folder misnamed;
    write_file(misnamed / "in.srt", fixture("basic.vtt"));
    Outcome kept = run_vaxlim({misnamed / "in.srt", misnamed / "out.srt", "-t+0:00:05.00"});
    EXPECT_EQ(read_file(misnamed / "out.srt"), fixture("basic.plus5.vtt"));
    // The content is WebVTT and the output is named .srt, which would be warned of, but the input
    // is named .srt as well.
    EXPECT_EQ(kept.errors, "");
    for (const Case& c : cases) {
        Folder folder;
        std::string input = fixtures + "/" + c.input, output = folder / c.output;
        Outcome outcome = run_vaxlim({input, output, "-t+0:00:05.00"});
        EXPECT_EQ(read_file(output), fixture(c.expected)) << c.output;
        // Without a named format the errors must be empty, not merely free of this warning.
        EXPECT_EQ(outcome.errors, c.named == nullptr ? "" : output_named_for_other_format(output, c.named, c.written))
            << c.output;
        // A misleading name is only warned of; the run still counts as finished.
        EXPECT_EQ(outcome.status, exit_finished) << c.output;
    }
    // the status stays what the pass makes it
    Folder folder;
    write_file(folder / "untimed.srt", "1\n00:00:0x,000 --> 00:00:02,000\na\n");
    Outcome outcome = run_vaxlim({folder / "untimed.srt", folder / "out.vtt", "-t+0:00:05.00"});
    // The warning about the name comes first, then the one about the lines left as they were: one
    // line, number 2.
    EXPECT_EQ(outcome.errors, output_named_for_other_format(folder / "out.vtt", "WebVTT", "SubRip") +
                                  lines_left_unchanged(1, {2}));
    // The unread timing line makes the run incomplete, not the output's name.
    EXPECT_EQ(outcome.status, exit_incomplete);
}

TEST(SubripWebvtt, LineEndsMarksAndEncodingsStayAsTheyWere) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // Input and output differ in the times alone. WebVTT times without hours stay without them,
    // and a time inside the cue's text, <00:01.500>, moves with the cue. The byte order mark is a
    // literal of its own because the "1" after it would otherwise be read as part of the last hex
    // escape.
    const Case cases[] = {
        {"blank lines before the first cue", "\r\n\r\n1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n",
         "\r\n\r\n1\r\n00:00:06,000 --> 00:00:07,000\r\nx\r\n"},
        {"CR only", "WEBVTT\r\r00:01.000 --> 00:02.000\r<00:01.500>x\r", "WEBVTT\r\r00:06.000 --> 00:07.000\r<00:06.500>x\r"},
        {"mixed ends, none at the last", "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\n2\r00:00:03.000 --> 00:00:04.000",
         "\xEF\xBB\xBF" "1\n00:00:06,000 --> 00:00:07,000\r\nx\r\n\n2\r00:00:08.000 --> 00:00:09.000"},
        {"UTF-16LE", utf16("1\n00:00:01,000 --> 00:00:02,000\nx\n", false),
         utf16("1\n00:00:06,000 --> 00:00:07,000\nx\n", false)},
        {"UTF-16BE", utf16("WEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\n", true),
         utf16("WEBVTT\r\n\r\n00:06.000 --> 00:07.000\r\n", true)},
    };
    for (const Case& c : cases) {
        Folder folder;
        // The name has no extension, so the format and the encoding can come only from the bytes.
        write_file(folder / "in", c.input);
        Outcome outcome = run_vaxlim({folder / "in", folder / "out", "-t+0:00:05.00"});
        EXPECT_EQ(outcome.console, summary(folder / "in", folder / "out", "+0:00:05.000")) << c.name;
        // These are whole strings, so the zero bytes of UTF-16 are compared too and do not end the
        // text early.
        EXPECT_EQ(read_file(folder / "out"), c.output) << c.name;
        EXPECT_EQ(outcome.status, exit_finished) << c.name;
    }
}

TEST(SubripWebvtt, TimingLinesThatCannotBeReadAreKeptAndCounted) {
    // Only the first cue's start is bad; its end, 00:00:02,000, could be read by itself.
    const std::string input = "1\n00:00:0x,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n";
    Folder folder;
    write_file(folder / "in.srt", input);
    Outcome outcome = run_vaxlim({folder / "in.srt", folder / "out.srt", "-t+0:00:05.00"});
    // The bad line stays whole: its readable end is not moved to 7 seconds, which would leave a
    // cue half shifted. The cue after it moves as usual.
    EXPECT_EQ(read_file(folder / "out.srt"), "1\n00:00:0x,000 --> 00:00:02,000\na\n\n2\n00:00:08,000 --> 00:00:09,000\nb\n");
    EXPECT_EQ(outcome.console,
              summary(folder / "in.srt", folder / "out.srt", "+0:00:05.000") + lines_left_unchanged(1, {2}));
    // The output is written all the same; the status tells that part of it was not retimed.
    EXPECT_EQ(outcome.status, exit_incomplete);
}

TEST(SubripWebvtt, TimesBelowZeroMoveAndThoseThatStayBelowAreCounted) {
    // As an editor writes a file shifted 7.3 s back, and the shift that undoes it.
    const std::string input = "1\n-00:00:06,843 --> -00:00:02,850\nA\n\n2\n00:00:01,000 --> 00:00:02,000\nB\n";
    struct Case {
        const char* option;
        std::string output;
        std::string warning;
    };
    // The sums are made on the negative times and only the result is held at zero. With 7.3
    // seconds, -6843 and -2850 ms become 457 and 4450. With 3 seconds they become -3843, held at
    // 0, and 150, so only the start was stopped.
    const Case cases[] = {
        {"-t+0:00:07.30", "1\n00:00:00,457 --> 00:00:04,450\nA\n\n2\n00:00:08,300 --> 00:00:09,300\nB\n", ""},
        {"-t+0:00:03.00", "1\n00:00:00,000 --> 00:00:00,150\nA\n\n2\n00:00:04,000 --> 00:00:05,000\nB\n",
         events_stopped(1, 0)},
        // -6843 and -2850 ms times 2: both below zero still
        {"-r2:1", "1\n00:00:00,000 --> 00:00:00,000\nA\n\n2\n00:00:02,000 --> 00:00:04,000\nB\n", events_stopped(1, 1)},
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "in.srt", input);
        Outcome outcome = run_vaxlim({folder / "in.srt", folder / "out.srt", c.option});
        EXPECT_EQ(read_file(folder / "out.srt"), c.output) << c.option;
        // An empty warning is found in any text, so for the first case this line proves nothing
        // and the next one does the work.
        EXPECT_NE(outcome.console.find(c.warning), std::string::npos) << c.option;
        // The warning word must be there exactly when a warning is expected.
        EXPECT_EQ(outcome.console.find(warning_word) != std::string::npos, !c.warning.empty()) << c.option;
        // Times held at zero count as handled, unlike lines that cannot be read, so the run is
        // finished even where a whole cue ends up at zero.
        EXPECT_EQ(outcome.status, exit_finished) << c.option;
    }
}

TEST(SubripWebvtt, FrameRatesScaleEveryTimeToTheMillisecond) {
    for (const char* format : {"srt", "vtt"}) {
        Folder folder;
        std::string input = fixtures + "/rate." + format;
        // As -r2:1 doubles the times, this multiplies them by 25/23.976, about 1.0427: a time of
        // one minute moves about 2.56 seconds later.
        Outcome outcome = run_vaxlim({input, folder / "out", "-r25:23.976"});
        // The match is exact, so a time a single millisecond off fails.
        EXPECT_EQ(read_file(folder / "out"), fixture(std::string("rate.25-23.976.") + format)) << format;
        EXPECT_EQ(outcome.status, exit_finished) << format;
    }
}
