// The console speaks the encoding of the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "harness.h"

TEST(Console, SpeaksTheEncodingOfTheLocale) {
    if (windows_leg()) GTEST_SKIP() << "the Windows console has its own test";
    const char* locale = "ru_RU.KOI8-R";
    if (std::setlocale(LC_ALL, locale) == nullptr) GTEST_SKIP() << locale << " is not installed";
    std::setlocale(LC_ALL, "C");
    Folder folder;
    RunOptions options;
    options.locale = locale;
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t-0:00:00.50"}, options);
    // the same summary as in UTF-8, its Russian letters in KOI8-R (the shift stops no event at zero)
    std::string expected = "\n\xF7\xC8\xCF\xC4\xCE\xCF\xCA \xC6\xC1\xCA\xCC '" + fixtures +
                           "/basic.ass'\n\xF7\xD9\xC8\xCF\xC4\xCE\xCF\xCA \xC6\xC1\xCA\xCC '" + (folder / "out.ass") +
                           "'\n\xF3\xC4\xD7\xC9\xCE\xD5\xD4\xD8 \xD7\xD2\xC5\xCD\xD1 \xCE\xC1 -0:00:00.50\n";
    EXPECT_EQ(outcome.console, expected);
    EXPECT_EQ(outcome.status, exit_finished);
}
