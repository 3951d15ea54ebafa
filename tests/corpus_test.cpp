// Real scripts from the shared corpus: only their time fields change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "line_check.h"
#include "simple_lines.h"

namespace {

// Their times have two hour digits (and some hundredths three): every event moves, none is left.
bool has_two_digit_hours(const std::string& name) {
    return name == "ssa-v4-astisub-two-digit-hours.ssa" || name == "ass-astisub-two-digit-hours.ssa" ||
           name == "ssa-v4-astisub-cr-only.ssa";
}

}  // namespace

TEST(Corpus, RealScriptsChangeOnlyInTheirTimeFields) {
    std::vector<std::string> names = corpus_names();
    if (names.empty()) GTEST_SKIP() << "no corpus folder at " CORPUS_FOLDER;
    int scripts = 0;
    for (const std::string& name : names) {
        std::string path = std::string(CORPUS_FOLDER) + "/" + name;
        std::string input = read_file(path);
        bool script = name.size() > 4 && (name.substr(name.size() - 4) == ".ass" || name.substr(name.size() - 4) == ".ssa");
        bool utf16 = input.size() >= 2 && input[0] == '\xFF' && input[1] == '\xFE';
        if (!script) continue;
        ++scripts;
        Folder folder;
        Outcome outcome = run_vaxlim({path, folder / "out.ass", "-t+0:00:02.00"});
        // some real scripts hold event lines without time codes, which the run says
        ASSERT_TRUE(outcome.status == exit_finished || outcome.status == exit_incomplete) << name;
        EXPECT_EQ(outcome.status == exit_incomplete, outcome.console.find(warning_word) != std::string::npos) << name;
        std::string output = read_file(folder / "out.ass");
        if (utf16) {
            EXPECT_EQ(output.substr(0, 2), "\xFF\xFE") << name;
            input = narrow_utf16le(input);
            output = narrow_utf16le(output);
        }
        std::vector<std::string> in = simple_lines(input);
        std::vector<std::string> out = simple_lines(output);
        LineMatch match = match_lines(in, out, [](const std::string& line, const std::string& written) {
            return ssa_line_same_or_moved(line, written, 2000);
        });
        ASSERT_EQ(match.lost, in.size()) << name << ": input line " << match.lost + 1 << " lost or damaged";
        EXPECT_EQ(match.matched, out.size()) << name << ": lines added";
        EXPECT_GT(match.moved, 0u) << name;
        if (has_two_digit_hours(name)) {
            EXPECT_EQ(outcome.console.find(warning_word), std::string::npos) << name << ": " << outcome.console;
        }
    }
    EXPECT_GT(scripts, 10);
}
