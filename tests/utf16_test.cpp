// Scripts and tables in UTF-16.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expected_texts.h"
#include "harness.h"

// Runs the program on scripts and tables in UTF-16 and compares its output with fixtures byte for
// byte, so a changed byte order, mark or line end fails. Well-formed files must give a normal
// result. Malformed ones must end the run with an error and leave an existing output alone.
TEST(Utf16, ScriptsAreRetimedAndWrittenBackInTheirByteOrder) {
    for (const char* name : {"utf16le-crlf", "utf16be-lf"}) {
        Folder folder;
        std::string input = fixtures + "/" + name + ".ass";
        Outcome outcome = run_vaxlim({input, folder / "out.ass", "-t+0:00:02.00"});
        EXPECT_EQ(outcome.console, summary(input, folder / "out.ass", "+0:00:02.00")) << name;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(std::string(name) + ".plus2.ass")) << name;
        EXPECT_EQ(outcome.status, exit_finished) << name;
    }
}

TEST(Utf16, ATableInUtf16IsRead) {
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-h" + fixtures + "/table-a-utf16le.txt"});
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.hard.ass"));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(Utf16, MalformedTextEndsTheRunAndLeavesTheOutputAsItWas) {
    Folder folder;
    write_file(folder / "out.ass", "old");
    std::string input = fixtures + "/utf16le-odd-length.ass";
    Outcome outcome = run_vaxlim({input, folder / "out.ass"});
    // The summary comes before the error because the script's text is found malformed only after
    // the run has been announced. Without an option the shift shown is zero.
    EXPECT_EQ(outcome.console, summary(input, folder / "out.ass", "+0:00:00.00") + script_bad_utf16(input));
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");

    // The length is given because the constructor would otherwise stop at the zero byte. The five
    // bytes are the mark, a whole 0 and half of a colon.
    write_file(folder / "table.txt", std::string("\xFF\xFE" "0\0:", 5));
    Outcome table = run_vaxlim({input, folder / "out.ass", "-s" + (folder / "table.txt")});
    // The script is malformed too, but only the table is named, without a summary: the table is
    // read first.
    EXPECT_EQ(table.console, table_bad_utf16(folder / "table.txt"));
    EXPECT_EQ(table.status, exit_error);
}

// Past the first block the text is read by the pass; -a lists the input first, and the events
// before the fault are not all of them: a check and a run both end on the fault, named.
TEST(Utf16, MalformedTextPastTheFirstBlockIsNamedByTheAlignment) {
    Folder folder;
    std::string cues;
    for (int k = 0; k < 3000; ++k) {
        char cue[96];
        std::snprintf(cue, sizeof cue, "%d\r\n00:%02d:%02d,000 --> 00:%02d:%02d,500\r\nLine %d\r\n\r\n", k + 1, k / 60 % 60,
                      k % 60, k / 60 % 60, k % 60, k);
        cues += cue;
    }
    std::string units = "\xFF\xFE";
    for (char c : cues) units += std::string{c, '\0'};
    std::size_t late = units.size() * 9 / 10;
    late -= late % 2;
    units.insert(late, std::string("\0\xD8", 2));  // a high surrogate alone, far past the first 64 KB
    write_file(folder / "in.srt", units);
    write_file(folder / "out.srt", "old");
    const std::string reference = fixtures + "/align/film.srt";

    Outcome check = run_vaxlim({folder / "in.srt", "-a" + reference});
    EXPECT_EQ(check.console, script_bad_utf16(folder / "in.srt"));
    EXPECT_EQ(check.status, exit_error);
    Outcome run = run_vaxlim({folder / "in.srt", folder / "out.srt", "-a" + reference});
    EXPECT_EQ(run.console, script_bad_utf16(folder / "in.srt"));
    EXPECT_EQ(run.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.srt"), "old");
}
