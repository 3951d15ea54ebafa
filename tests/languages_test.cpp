// Every text in English where the user's locale asks for a language other than
// Russian; the files written do not depend on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// Sets the locale for both legs, since start_vaxlim takes one or the other depending on whether
// the run goes through Wine.
RunOptions english_locale() {
    RunOptions options;
    options.locale = "en_US.UTF-8";
    options.wine_locale = "en_US.UTF-8";  // Wine's interface language follows it
    return options;
}

}  // namespace

// Each row pairs a command line with the exact English text expected on each stream. Rows that end
// in an error expect nothing on standard output; the others expect a summary there, with any
// warning on standard error.
TEST(Languages, AnEnglishLocaleGetsEveryKindOfTextInEnglish) {
    Folder folder;
    const std::string basic = fixtures + "/basic.ass";
    // A single range, so the summary lists just entry 00 and the one-point warning is expected
    // beside it.
    write_file(folder / "one-point.txt", "0:01:00.00 - 0:01:05.00\n");
    write_file(folder / "bad-line.txt", "0:01:00.00 - 0:01:05.00\nabout the table\n");
    write_file(folder / "untimed.ass", "[Events]\nFormat: x\nDialogue: 0,soon,later,A\n");
    write_file(folder / "empty.ass", "");
    const std::string out = folder / "out.ass";
    // The expected hint differs by leg: on Linux it spells the file name with ./ before it, under
    // Wine it is empty.
    const std::string spelled = windows_leg() ? "" : "./-t+0:00:05.00";
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string errors;
    };
    const Case cases[] = {
        {{basic, out, "-t+0:00:05.00"}, in_english::summary(basic, out, "+0:00:05.00"), ""},
        {{basic, out, "-t-0:00:02.50"}, in_english::summary(basic, out, "-0:00:02.50"), in_english::events_stopped(2, 0)},
        {{basic, out, "-h" + (folder / "one-point.txt")},
         in_english::hard_table_summary(basic, out, "00: 0:01:00.00 - 0:01:05.00\n"), in_english::one_point_hard_table},
        {{folder / "untimed.ass", out}, in_english::summary(folder / "untimed.ass", out, "+0:00:00.00"),
         in_english::line_left_unchanged(3)},
        {{basic, out, "-r25:23.976"}, in_english::rate_summary(basic, out, "25", "23.976"), ""},
        {{folder / "missing.ass", out}, "", in_english::cannot_read(folder / "missing.ass", in_english::because_missing)},
        {{basic, out, "-f+" + (folder / "none.avi")}, "",
         in_english::cannot_open_video(folder / "none.avi", in_english::because_missing)},
        {{basic, out, "-s" + (folder / "none.txt")}, "",
         in_english::cannot_open_table(folder / "none.txt", in_english::because_missing)},
        {{basic, out, "-s" + (folder / "bad-line.txt")}, "", in_english::table_line_unreadable(folder / "bad-line.txt", 2)},
        {{basic, out, "-t+0:00:5"}, "", in_english::bad_shift("-t+0:00:5")},
        {{basic, out, "-t", "2.5"}, "", in_english::shift_apart("-t+2.5")},
        {{basic, out, "-a", "ref.srt"}, "", in_english::name_apart("-aref.srt")},
        {{basic, out, "-r", "25:24"}, "", in_english::rates_apart("-r25:24")},
        {{basic, out, "-h"}, "", in_english::name_missing("-h")},
        {{basic, out, "-x"}, "", in_english::unknown_option("-x")},
        {{"-t+0:00:05.00", basic, out}, "",
         in_english::input_reads_as_option("-t+0:00:05.00") + in_english::spelled_apart(spelled)},
        {{folder / "empty.ass", out}, "", in_english::not_subtitles(folder / "empty.ass", in_english::because_empty)},
    };
    for (const Case& c : cases) {
        // All rows share one output path, so a run may find the file an earlier row left there.
        Outcome outcome = run_vaxlim(c.arguments, english_locale());
        EXPECT_EQ(outcome.output, c.output) << c.arguments[2];
        EXPECT_EQ(outcome.errors, c.errors) << c.arguments[2];
    }
}

TEST(Languages, TheUsageScreenIsInEnglishToo) {
    // No arguments at all is what brings up the usage screen, with its own exit status rather than
    // that of an error.
    Outcome outcome = run_vaxlim({}, english_locale());
    EXPECT_EQ(outcome.output, fixture("usage.en.txt"));
    EXPECT_EQ(outcome.status, exit_usage);
}

// gettext's order of the variables; its unit test has the rest of the rules.
TEST(Languages, TheLanguageIsTheOneTheVariablesNameInGettextsOrder) {
    // Through Wine, LC_ALL is set from wine_locale on every run, so it would outrank the LANG and
    // LC_MESSAGES values these rows vary.
    if (windows_leg()) GTEST_SKIP() << "Windows has its interface language instead";
    struct Case {
        std::string locale;  // LC_ALL
        std::vector<std::string> environment;
        bool english;
    };
    // An empty locale leaves LC_ALL out, letting the weaker variables decide. German gets English,
    // as any language but Russian does; LC_MESSAGES=ru_RU outranks LANG=en_GB, so that row expects
    // Russian. A plain C locale, or no variables at all, expects Russian too.
    const Case cases[] = {
        {"", {"LANG=de_DE.UTF-8"}, true},
        {"", {"LANG=ru_RU.UTF-8", "LANGUAGE=en"}, true},
        {"", {"LANG=en_GB.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"}, false},
        {"C.UTF-8", {"LANGUAGE=en"}, true},  // LANGUAGE counts for a C locale too
        {"", {"LANG=C.UTF-8", "LANGUAGE=en"}, true},
        {"", {"LANG=C.UTF-8"}, false},
        {"", {}, false},
    };
    Folder folder;
    const std::string basic = fixtures + "/basic.ass";
    for (const Case& c : cases) {
        RunOptions options;
        options.locale = c.locale;
        // start_vaxlim adds these after LC_ALL and passes nothing else on Linux, so the variables
        // of the machine running the tests cannot affect a row.
        options.environment = c.environment;
        Outcome outcome = run_vaxlim({basic, folder / "out.ass", "-t+0:00:05.00"}, options);
        // The unqualified summary is the Russian text; both take the same paths and shift, so the
        // language is the only difference being checked.
        std::string expected = c.english ? in_english::summary(basic, folder / "out.ass", "+0:00:05.00")
                                         : summary(basic, folder / "out.ass", "+0:00:05.00");
        // Many rows expect the same text, so a failure is labelled with the row's locale and
        // variables to tell which one it was.
        std::string label = c.locale;
        for (const std::string& variable : c.environment) label += " " + variable;
        EXPECT_EQ(outcome.output, expected) << label;
    }
}
