// MicroDVD and MPL2 files: known by their content, retimed by every option, only their numbers changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// Runs the program on MicroDVD and MPL2 text and checks the console, the exit status and the
// output file. Short inputs are compared byte for byte with fixtures or with text written out in
// the test. The long real files have no stored result, so lines_of and frame_line take input and
// output apart and the difference of each pair of frames is measured. The alignment test makes its
// own inputs from SubRip cues with a known delay. MicroDVD counts frames, so its results depend on
// a rate, read from the first line or assumed with this warning.
const std::string rate_assumed_warning =
    "Предупреждение: в файле не указана частота кадров; кадры сочтены при 23.976 в секунду\n";

struct Format {
    // Also the tail of the fixture names, so "mpl2.txt" gives basic.mpl2.txt.
    const char* extension;
    const char* unit_shown;  // what a second's hundredths or milliseconds look like in the summary
    bool milliseconds;
};

// The two table points as the console lists them after the title of a hard or soft table, with
// three decimals for MicroDVD and two for MPL2.
std::string points(bool milliseconds) {
    return milliseconds ? "00: 0:01:00.000 - 0:01:02.000\n01: 0:02:00.000 - 0:02:06.000\n"
                        : "00: 0:01:00.00 - 0:01:02.00\n01: 0:02:00.00 - 0:02:06.00\n";
}

}  // namespace

TEST(MicrodvdMpl2, EveryOptionMovesEveryEvent) {
    const Format formats[] = {{"sub", "000", true}, {"mpl2.txt", "00", false}};
    for (const Format& format : formats) {
        const std::string video = fixtures + "/video/", unit = format.unit_shown;
        struct Case {
            std::string option;
            const char* expected;
            std::string console_rest;
        };
        // Both formats share these cases: the expected name gets the format's extension, as in
        // basic.plus5.sub, and the shift gets its decimals, "+0:00:05.000" for MicroDVD and
        // "+0:00:05.00" for MPL2.
        const Case cases[] = {
            {"-t+0:00:05.00", "basic.plus5", shift_line("+0:00:05." + unit)},
            {"-f-" + video + "25fps.avi", "basic.minus1", shift_line("-0:00:01." + unit)},
            {"-h" + fixtures + "/table-a.txt", "basic.hard", hard_table_title + points(format.milliseconds)},
            {"-s" + fixtures + "/table-a.txt", "basic.soft", soft_table_title + points(format.milliseconds)},
            {"-r25:23.976", "rate.25-23.976", rate_line("25", "23.976")},
        };
        for (const Case& c : cases) {
            Folder folder;
            std::string input = fixtures + "/basic." + format.extension, output = folder / "out";
            Outcome outcome = run_vaxlim({input, output, c.option});
            std::string label = std::string(format.extension) + " " + c.option;
            // The whole console is compared, so the assumed-rate warning appearing for basic.sub
            // would fail here.
            EXPECT_EQ(outcome.console, file_names(input, output) + c.console_rest) << label;
            EXPECT_EQ(read_file(output), fixture(std::string(c.expected) + "." + format.extension)) << label;
            EXPECT_EQ(outcome.status, exit_finished) << label;
        }
    }
}

// A real file without a rate line: counted at 23.976, and the run says so.
TEST(MicrodvdMpl2, AFileWithoutARateLineIsCountedAtTheUsualRateAndSaysSo) {
    Folder folder;
    std::string input = fixtures + "/formats/subsrt-sample.sub";
    Outcome outcome = run_vaxlim({input, folder / "out.sub", "-t+1"});
    // The expected text is the input with its frame numbers replaced, so everything between the
    // numbers is checked to stay as it was.
    std::string expected = read_file(input);
    // A second is 23.976 frames: each number, to the nearest frame, grows by 24.
    const char* const moved[][2] = {{"{14975}", "{14999}"},   {"{104000}", "{104024}"}, {"{169250}", "{169274}"},
                                    {"{272000}", "{272024}"}, {"{417500}", "{417524}"}, {"{537000}", "{537024}"}};
    for (const auto& frames : moved) {
        std::string from = frames[0], to = frames[1];
        // The search goes on behind the text just put in. No new number is also an old one in the
        // list, so a frame cannot be moved twice, whatever the order of the pairs.
        for (std::size_t at = expected.find(from); at != std::string::npos; at = expected.find(from, at + to.size())) {
            expected.replace(at, from.size(), to);
        }
    }
    EXPECT_EQ(read_file(folder / "out.sub"), expected);
    EXPECT_EQ(outcome.console, summary(input, folder / "out.sub", "+0:00:01.000") + rate_assumed_warning);
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(MicrodvdMpl2, TheContentTellsTheFormatAndAnotherFormatsOutputIsKept) {
    Folder folder;
    // MPL2 text under a SubRip name, written to a name that suggests MicroDVD: if either extension
    // decided the format, the output would not match the MPL2 fixture.
    write_file(folder / "film.srt", fixture("basic.mpl2.txt"));
    Outcome outcome = run_vaxlim({folder / "film.srt", folder / "out.sub", "-t+0:00:05.00"});
    EXPECT_EQ(read_file(folder / "out.sub"), fixture("basic.plus5.mpl2.txt"));
    EXPECT_EQ(outcome.status, exit_finished);

    // out.sub now holds MPL2: a MicroDVD input is not written over it.
    Outcome refusal = run_vaxlim({fixtures + "/basic.sub", folder / "out.sub", "-t+0:00:05.00"});
    EXPECT_EQ(refusal.console, other_format_output(folder / "out.sub", "MPL2", "MicroDVD"));
    EXPECT_EQ(refusal.status, exit_error);
    // The refused run must leave the bytes of the first run in place.
    EXPECT_EQ(read_file(folder / "out.sub"), fixture("basic.plus5.mpl2.txt"));
}

TEST(MicrodvdMpl2, LinesMeantToBeTimedThatCannotBeReadAreKeptAndCounted) {
    Folder folder;
    write_file(folder / "in.sub", "{1}{1}25\n{25}{50}a\n{75}{x}b\n{100}{125}c\n");
    Outcome outcome = run_vaxlim({folder / "in.sub", folder / "out.sub", "-t+0:00:02.00"});
    EXPECT_EQ(read_file(folder / "out.sub"), "{1}{1}25\n{75}{100}a\n{75}{x}b\n{150}{175}c\n");
    EXPECT_EQ(outcome.console,
              summary(folder / "in.sub", folder / "out.sub", "+0:00:02.000") + lines_left_unchanged(1, {3}));
    EXPECT_EQ(outcome.status, exit_incomplete);
}

namespace {

// One line taken apart. For an untimed line both numbers are zero and rest is the whole line, so
// comparing rest then compares everything.
struct FrameLine {
    bool timed;
    long start, end;
    std::string rest;
};

FrameLine frame_line(const std::string& line) {
    FrameLine read{false, 0, 0, line};
    unsigned long first = 0, second = 0;
    int used = 0;
    // sscanf returns 2 as soon as both numbers are read, even if the last brace is missing. %n is
    // stored after that brace has matched, so used > 0 proves the whole prefix: "{25}{50}a" gives
    // 8 and leaves "a", while "{25}{50" leaves used at 0 and counts as untimed.
    if (std::sscanf(line.c_str(), "{%lu}{%lu}%n", &first, &second, &used) == 2 && used > 0) {
        read = FrameLine{true, static_cast<long>(first), static_cast<long>(second), line.substr(used)};
    }
    return read;
}

// Splits at LF alone, so a CR stays at the end of its line. What follows the last LF is an entry
// too, empty when the text ends with one: "a\n" gives "a" and "". A lost or added final line end
// therefore changes the count.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));
    return lines;
}

}  // namespace

// Real files: unmoved, every byte stays; moved by ten seconds, each frame number by ten
// seconds of its file's rate, to the nearest frame, and nothing else changes.
TEST(MicrodvdMpl2, RealFilesMoveByTheirOwnRate) {
    struct Case {
        const char* file;
        double rate;
        bool rate_line;
    };
    const Case cases[] = {
        {"freaks-1932.fr.sub", 24000.0 / 1001, false},
        {"pirates-cd1.sub", 29.97, true},
        {"gangs-of-new-york.sub", 12.5, true},
    };
    for (const Case& c : cases) {
        Folder folder;
        std::string input = fixtures + "/formats/" + c.file;
        Outcome unmoved = run_vaxlim({input, folder / "same.sub"});
        EXPECT_EQ(read_file(folder / "same.sub"), read_file(input)) << c.file;
        Outcome moved = run_vaxlim({input, folder / "out.sub", "-t+10"});
        EXPECT_EQ(moved.status, exit_finished) << c.file;
        // The warning must be there exactly when the file has no rate line of its own.
        EXPECT_EQ(moved.console.find(rate_assumed_warning) != std::string::npos, !c.rate_line) << c.file;
        std::vector<std::string> before = lines_of(read_file(input)), after = lines_of(read_file(folder / "out.sub"));
        // Lines are paired by index below, so a different count has to end the test here.
        ASSERT_EQ(before.size(), after.size()) << c.file;
        long frames = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            FrameLine was = frame_line(before[i]), now = frame_line(after[i]);
            ASSERT_EQ(was.timed, now.timed) << c.file << ", line " << i + 1;
            EXPECT_EQ(was.rest, now.rest) << c.file << ", line " << i + 1;
            if (!was.timed) continue;
            // A rate line such as {1}{1}25 parses as a timed one, but its numbers are no times and
            // must not move.
            if (i == 0 && c.rate_line) {
                EXPECT_EQ(before[i], after[i]) << c.file;
                continue;
            }
            for (long shift : {now.start - was.start, now.end - was.end}) {
                // Ten seconds need not be a whole number of frames: at 24000/1001 they are 239.76,
                // so a shift of 239 or 240 passes.
                EXPECT_LE(std::abs(shift - 10 * c.rate), 1.0) << c.file << ", line " << i + 1;
            }
            ++frames;
        }
        // Guards against a run where hardly any line parsed as timed and the loop above compared
        // next to nothing.
        EXPECT_GT(frames, 400) << c.file;
    }
}

// A MicroDVD input lines up with a SubRip reference, and an MPL2 file serves as one.
TEST(MicrodvdMpl2, AlignmentTakesEitherAsInputOrReference) {
    Folder folder;
    // The film's first cues, 7 s later, as MicroDVD at 25 frames a second and as MPL2.
    std::string srt = read_file(fixtures + "/align/film.srt"), later_sub = "{1}{1}25\n", later_mpl2, early;
    int cues = 0;
    for (std::size_t at = srt.find(" --> "); at != std::string::npos && cues < 200; at = srt.find(" --> ", at + 1)) {
        // Reads the "hh:mm:ss,mmm" that begins at this offset and returns it in milliseconds with
        // the 7 s delay added: 00:00:54,234 gives 61234.
        auto ms = [&](std::size_t from) {
            int h, m, s, f;
            std::sscanf(srt.c_str() + from, "%d:%d:%d,%d", &h, &m, &s, &f);
            return ((h * 60 + m) * 60 + s) * 1000 + f + 7000;
        };
        // The start time fills the 12 characters before the arrow, and the end time follows its 5
        // characters. Together they make the 29 characters copied below, with the times undelayed.
        int start = ms(at - 12), end = ms(at + 5);
        early += std::to_string(cues + 1) + "\n" + srt.substr(at - 12, 29) + "\nline\n\n";
        // A frame lasts 40 ms at 25 a second and an MPL2 unit is 100 ms. Both divisions cut
        // downwards: 61234 ms becomes frame 1530 and tenth 612.
        later_sub += "{" + std::to_string(start / 40) + "}{" + std::to_string(end / 40) + "}line\n";
        later_mpl2 += "[" + std::to_string(start / 100) + "][" + std::to_string(end / 100) + "]line\n";
        ++cues;
    }
    write_file(folder / "later.sub", later_sub);
    write_file(folder / "later.txt", later_mpl2);
    write_file(folder / "early.srt", early);
    Outcome lined_up = run_vaxlim({folder / "later.sub", folder / "out.sub", "-a" + fixtures + "/align/film.srt"});
    EXPECT_EQ(lined_up.status, exit_finished) << lined_up.console;
    // 7 s are 175 frames at 25 a second: every frame comes back to where the reference has it.
    std::string expected;
    for (const std::string& line : lines_of(later_sub)) {
        FrameLine read = frame_line(line);
        // The delay puts the cues at frame 175 or later, so a start of 1 can be nothing but the
        // rate line, which stays. The empty piece after the last LF gets no line end, or the
        // expected text would be one too long.
        if (!read.timed || read.start == 1) {
            expected += line + (line.empty() ? "" : "\n");
            continue;
        }
        expected += "{" + std::to_string(read.start - 175) + "}{" + std::to_string(read.end - 175) + "}" + read.rest + "\n";
    }
    EXPECT_EQ(read_file(folder / "out.sub"), expected);

    // The check only: trusted, against times cut to tenths.
    Outcome check = run_vaxlim({folder / "early.srt", "-a" + folder / "later.txt"});
    EXPECT_EQ(check.status, exit_finished) << check.console;
}
