// Real files from the shared corpus, of every format: only their times change, in
// whichever language the messages are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "line_check.h"
#include "simple_lines.h"

namespace {

enum class Format { none, script, subrip, webvtt };

bool ends_with(const std::string& name, const std::string& tail) {
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// The corpus names its files by their format.
Format format_of(const std::string& name) {
    if (ends_with(name, ".ass") || ends_with(name, ".ssa")) return Format::script;
    if (ends_with(name, ".srt")) return Format::subrip;
    if (ends_with(name, ".vtt")) return Format::webvtt;
    return Format::none;
}

// Their times have two hour digits (and some hundredths three): every event moves, none is left.
bool has_two_digit_hours(const std::string& name) {
    return name == "ssa-v4-astisub-two-digit-hours.ssa" || name == "ass-astisub-two-digit-hours.ssa" ||
           name == "ssa-v4-astisub-cr-only.ssa";
}

// Its times are none of the WebVTT forms (no fraction, or two digits of it): all stay, counted.
bool moves_nothing(const std::string& name) {
    return name == "vtt-astisub-old-region-short-times-bom.vtt";
}

struct Shift {
    long milliseconds;
    const char* option;
};

const Shift forward{2000, "-t+0:00:02.00"};
const Shift back{-1500, "-t-0:00:01.50"};

// A script's every line ends in CR LF, and its blank event lines may go; the other
// formats keep every line and its own line end.
void check_file(const std::string& name, Format format, const Shift& shift) {
    const std::string label = name + " " + shift.option;
    std::string path = std::string(CORPUS_FOLDER) + "/" + name;
    std::string input = read_file(path);
    Folder folder;
    Outcome outcome = run_vaxlim({path, folder / "out", shift.option});
    // some real files hold event lines without time codes, which the run says
    ASSERT_TRUE(outcome.status == exit_finished || outcome.status == exit_incomplete) << label;
    std::string output = read_file(folder / "out");
    // the language of the messages changes nothing that is written
    RunOptions in_english;
    in_english.locale = in_english.wine_locale = "en_US.UTF-8";
    Outcome english = run_vaxlim({path, folder / "out.en", shift.option}, in_english);
    EXPECT_EQ(english.status, outcome.status) << label << " in English";
    EXPECT_TRUE(read_file(folder / "out.en") == output) << label << " in English";
    if (input.compare(0, 2, "\xFF\xFE") == 0) {
        EXPECT_EQ(output.substr(0, 2), "\xFF\xFE") << label;
        input = narrow_utf16le(input);
        output = narrow_utf16le(output);
    }
    std::vector<std::string> in = simple_lines(input), out = simple_lines(output);
    WebvttReading reading{shift.milliseconds};
    ScriptReading script{shift.milliseconds, HandFormat()};
    LineMatch match = match_lines(in, out, [&](const std::string& line, const std::string& written) {
        switch (format) {
            case Format::script: return script_line_same_or_moved(script, line, written);
            case Format::subrip: return subrip_line_out(line, shift.milliseconds) == written;
            default: return webvtt_line_out(reading, line) == written;
        }
    });
    ASSERT_EQ(match.lost, in.size()) << label << ": input line " << match.lost + 1 << " lost or damaged";
    if (format == Format::script) {
        EXPECT_EQ(match.matched, out.size()) << label << ": lines added";
        EXPECT_EQ(outcome.status == exit_incomplete, outcome.console.find(warning_word) != std::string::npos) << label;
        if (has_two_digit_hours(name)) {
            EXPECT_EQ(outcome.console.find(warning_word), std::string::npos) << label << ": " << outcome.console;
        }
    } else {
        EXPECT_EQ(out.size(), in.size()) << label << ": lines added or dropped";
        EXPECT_EQ(simple_line_ends(input), simple_line_ends(output)) << label;
    }
    if (!moves_nothing(name)) {
        EXPECT_GT(match.moved, 0u) << label;
    }
}

}  // namespace

TEST(Corpus, RealFilesOfEveryFormatChangeOnlyInTheirTimes) {
    std::vector<std::string> names = corpus_names();
    if (names.empty()) GTEST_SKIP() << "no corpus folder at " CORPUS_FOLDER;
    int scripts = 0, cue_files = 0;
    for (const std::string& name : names) {
        Format format = format_of(name);
        if (format == Format::none) {
            ADD_FAILURE() << name << ": a corpus file of no format the test knows";
            continue;
        }
        if (format == Format::script) {
            ++scripts;
            check_file(name, format, forward);
            continue;
        }
        ++cue_files;
        check_file(name, format, forward);
        check_file(name, format, back);  // times stop at zero
    }
    EXPECT_GT(scripts, 10);
    EXPECT_GE(cue_files, 3);
}
