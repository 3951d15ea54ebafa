// Files that hold no subtitles, and outputs that hold other ones: nothing is written over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// Runs the program on inputs it must refuse, on outputs it must not replace, and on neighbouring
// cases that look doubtful but must go through. Most tests use run_onto_existing, which puts an
// input and an earlier output in a folder, runs the program and reads the output back, so that a
// refusal is checked by its message, its status and the untouched bytes. This text is the usual
// earlier output; it is no subtitle format itself, so it does not bring in the refusal over
// another format.
const std::string good_output = "a file that was good\n";

// What a run over an existing output left behind. Tests that expect success use it too, and then
// output_after is the new file.
struct Refusal {
    std::string console;
    int status;
    std::string output_after;  // the output that was there before, as it is after
};

// Both files are written anew at each call, so a second call in the same folder does not see the
// first one's results. They are named .sub whatever they hold, which leaves the format to the
// content. The options go after the two paths.
Refusal run_onto_existing(Folder& folder, const std::string& input, const std::vector<std::string>& options,
                          const std::string& existing = good_output) {
    write_file(folder / "in.sub", input);
    write_file(folder / "out.sub", existing);
    std::vector<std::string> arguments{folder / "in.sub", folder / "out.sub"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    Outcome outcome = run_vaxlim(arguments);
    return Refusal{outcome.console, outcome.status, read_file(folder / "out.sub")};
}

}  // namespace

TEST(NotSubtitles, AFileThatHoldsNoSubtitlesIsRefusedAndNothingIsWritten) {
    // The length is given because a string made from the bare literal would end at its first NUL.
    // The literal is split after \x7F because a hex escape takes in all hex digits that follow,
    // and the E of ELF is one.
    std::string elf("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20);
    std::string utf16_without_mark("[\0E\0v\0e\0n\0t\0s\0]\0\n\0", 18);
    std::string utf32_little_endian("\xFF\xFE\0\0" "1\0\0\0\n\0\0\0", 12);
    std::string utf32_big_endian("\0\0\xFE\xFF\0\0\0[\0\0\0E\0\0\0]", 16);
    std::string nul_in_script("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,A\0B\n", 46);
    // After the little-endian mark come "1" and a line feed, then the unit D800 followed by 0078,
    // which is no low surrogate.
    std::string unpaired_surrogate("\xFF\xFE" "1\0\n\0" "\0\xD8" "x\0\n\0", 12);  // a high surrogate before "x"
    struct Case {
        const char* name;
        std::string input;
        std::string why;
    };
    // Several inputs marked binary hold a well-formed SubRip timing line: the terminal log, the
    // bare Matroska signature and the MP3 tag. For these the signature or the many escape bytes
    // must outweigh the cue. The expected reason differs from case to case, so a refusal on the
    // wrong ground fails as well.
    const Case cases[] = {
        {"an empty file", "", because_empty},
        {"blank lines only", "\n  \r\n\t\n", because_empty},
        {"a program", elf, because_binary},
        {"a film", read_file(fixtures + "/video/ntsc-100-frames.mp4"), because_binary},
        {"a Matroska film, whose first byte ends a text", read_file(fixtures + "/video/50-frames-25fps.mkv"), because_binary},
        {"UTF-16 without its mark", utf16_without_mark, because_binary},
        {"a NUL in the first block of a script", nul_in_script, because_binary},
        {"escape bytes all through, as a terminal's log",
         "\x1B[1m1\x1B[0m\n00:00:01,000 --> 00:00:02,000\n\x1B[1mx\x1B[0m\n\n\x1B[1m2\x1B[0m\n", because_binary},
        {"a Matroska film, its signature alone", "\x1A\x45\xDF\xA3" "1\n00:00:01,000 --> 00:00:02,000\nx\n", because_binary},
        {"an MP3 with text in its tag", "ID3 1\n00:00:01,000 --> 00:00:02,000\nx\n", because_binary},
        {"plain text", "hello\nworld\n", because_no_subtitle_format},
        {"a cue number and no timing line", "1\nHello\n", because_no_subtitle_format},
        // not taken for UTF-16, whose little-endian mark begins the same way, and written back damaged
        {"UTF-32LE", utf32_little_endian, because_utf32},
        {"UTF-32BE", utf32_big_endian, because_utf32},
        // the lead's text ends where it does not decode: the file is not empty for that
        {"UTF-16 with an unpaired surrogate in its first block", unpaired_surrogate, because_bad_utf16},
    };
    for (const Case& c : cases) {
        Folder folder;
        Refusal refusal = run_onto_existing(folder, c.input, {"-t+0:00:01.00"});
        // The whole console is compared: these files are turned down before any summary is
        // printed.
        EXPECT_EQ(refusal.console, not_subtitles(folder / "in.sub", c.why)) << c.name;
        EXPECT_EQ(refusal.status, exit_error) << c.name;
        EXPECT_EQ(refusal.output_after, good_output) << c.name;
        // with no output there before, none is made
        Outcome outcome = run_vaxlim({folder / "in.sub", folder / "new.sub"});
        EXPECT_EQ(outcome.status, exit_error) << c.name;
        EXPECT_FALSE(exists(folder / "new.sub")) << c.name;
    }
}

// Old tools and slips of the keyboard leave them, and every renderer reads such files.
TEST(NotSubtitles, AFewStrayControlBytesInSubtitlesAreKeptAndTheFileIsRetimed) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // The counterpart of the terminal log refused above: there escape bytes run all through the
    // text, here a single one sits in a cue. It must come out unchanged while the cue moves from 1
    // s to 2 s.
    const Case cases[] = {
        {"11 separator bytes in a script's events", fixture("stray-control-bytes-in-events.ass"),
         fixture("stray-control-bytes-in-events.plus1.ass")},
        {"one in a line of the script's header", fixture("stray-control-byte-in-script-info.ass"),
         fixture("stray-control-byte-in-script-info.plus1.ass")},
        {"an escape byte in a cue", "1\n00:00:01,000 --> 00:00:02,000\n\x1B[1mx\n",
         "1\n00:00:02,000 --> 00:00:03,000\n\x1B[1mx\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "in", c.input);
        Outcome outcome = run_vaxlim({folder / "in", folder / "out", "-t+1"});
        EXPECT_EQ(outcome.status, exit_finished) << c.name << ": " << outcome.console;
        EXPECT_EQ(read_file(folder / "out"), c.expected) << c.name;
    }
}

TEST(NotSubtitles, AScriptWithSectionsAndNoEventsIsRefusedOnceItHasBeenRead) {
    Folder folder;
    Refusal refusal = run_onto_existing(folder, "[Script Info]\nTitle: x\n\n[V4+ Styles]\nFormat: Name\n", {});
    // The summary comes first here, because the missing events section is known only after the
    // script has been read through. No option was given, so the shift shown is zero.
    EXPECT_EQ(refusal.console, summary(folder / "in.sub", folder / "out.sub", "+0:00:00.00") +
                                   not_subtitles(folder / "in.sub", because_no_events));
    EXPECT_EQ(refusal.status, exit_error);
    EXPECT_EQ(refusal.output_after, good_output);
    // a device cannot be taken back: nothing goes there, and no summary either
    Outcome to_device = run_vaxlim({folder / "in.sub", "/dev/stdout"});
    EXPECT_EQ(to_device.status, exit_error);
    EXPECT_EQ(to_device.output, "");
    EXPECT_EQ(to_device.errors, not_subtitles(folder / "in.sub", because_no_events));
    // an events section with no events in it is a script still
    Refusal empty_events = run_onto_existing(folder, "[Script Info]\nTitle: x\n\n[Events]\n", {});
    EXPECT_EQ(empty_events.status, exit_finished);
    // The input has bare LF line ends and the script is written with CR LF, so this output differs
    // from its input even with no shift.
    EXPECT_EQ(empty_events.output_after, "[Script Info]\r\nTitle: x\r\n\r\n[Events]\r\n");
}

TEST(NotSubtitles, AnOutputOfAnotherFormatStaysWhateverTheOption) {
    struct Case {
        const char* input;
        const char* output;
        const char* input_format;
        const char* output_format;
    };
    // The last case has a UTF-16 script as the earlier output, which must be recognised as SSA/ASS
    // in that encoding too.
    const Case cases[] = {
        {"basic.ass", "basic.srt", "SSA/ASS", "SubRip"},
        {"basic.srt", "basic.ass", "SubRip", "SSA/ASS"},
        {"basic.srt", "basic.vtt", "SubRip", "WebVTT"},
        {"basic.vtt", "utf16le-crlf.ass", "WebVTT", "SSA/ASS"},
    };
    for (const Case& c : cases) {
        // The first entry spells out its type because the list's element type is deduced from it;
        // the bare braces after it are then converted. It stands for a run with no options, which
        // must be refused like the others.
        for (std::vector<std::string> options : {std::vector<std::string>{}, {"-t+0:00:01.00"}, {"-r25:23.976"}}) {
            Folder folder;
            Refusal refusal = run_onto_existing(folder, fixture(c.input), options, fixture(c.output));
            // The message takes the output's format before the input's, the reverse of the order
            // in the table.
            EXPECT_EQ(refusal.console, other_format_output(folder / "out.sub", c.output_format, c.input_format))
                << c.input << " onto " << c.output;
            EXPECT_EQ(refusal.status, exit_error) << c.input << " onto " << c.output;
            EXPECT_EQ(refusal.output_after, fixture(c.output)) << c.input << " onto " << c.output;
        }
    }
}

TEST(NotSubtitles, AnEarlierOutputOfTheSameFormatOrOfNoSubtitlesIsReplaced) {
    struct Case {
        const char* input;
        std::string existing;
        const char* expected;
    };
    // The earlier outputs are of the input's own format, empty, or plain text, and none of them
    // may stop the run. No option is given, yet a script is compared with basic.zero.ass and not
    // with its input, since writing a script can change its bytes without moving a time.
    const Case cases[] = {
        {"basic.srt", fixture("basic.plus5.srt"), "basic.srt"},  // SubRip times come out as they were
        {"basic.ass", fixture("basic.plus5.ass"), "basic.zero.ass"},
        {"basic.ass", "", "basic.zero.ass"},
        {"basic.vtt", "notes\n", "basic.vtt"},
    };
    for (const Case& c : cases) {
        Folder folder;
        Refusal run = run_onto_existing(folder, fixture(c.input), {}, c.existing);
        EXPECT_EQ(run.status, exit_finished) << c.input << ": " << run.console;
        EXPECT_EQ(run.output_after, fixture(c.expected)) << c.input;
    }
    // the input as its own output is retimed in place
    Folder folder;
    write_file(folder / "in.srt", fixture("basic.srt"));
    // With one path for both, the result must equal the fixture for a shift of 5 s, so writing
    // must not destroy input that is still to be read.
    Outcome outcome = run_vaxlim({folder / "in.srt", folder / "in.srt", "-t+0:00:05.00"});
    EXPECT_EQ(outcome.status, exit_finished);
    EXPECT_EQ(read_file(folder / "in.srt"), fixture("basic.plus5.srt"));
}

TEST(NotSubtitles, SubripCuesWithoutNumbersAreRead) {
    Folder folder;
    // The first start has no fraction and gains ",000" on output: 00:01:39 becomes 00:01:41,000.
    // The end 00:01:41,04 is 41 s and 4 ms, so it becomes 00:01:43,004. The coordinates after the
    // second timing stay, and no cue numbers are added.
    write_file(folder / "in.srt",
               "00:01:39 --> 00:01:41,04\n(deep rumbling)\n\n00:02:04,08 --> 00:02:07,12 X1:40 X2:600\nMAN:\n");
    Outcome outcome = run_vaxlim({folder / "in.srt", folder / "out.srt", "-t+0:00:02.00"});
    EXPECT_EQ(outcome.status, exit_finished) << outcome.console;
    // a fraction of two digits counts milliseconds, and is written back with three
    EXPECT_EQ(read_file(folder / "out.srt"),
              "00:01:41,000 --> 00:01:43,004\n(deep rumbling)\n\n00:02:06,008 --> 00:02:09,012 X1:40 X2:600\nMAN:\n");
}
