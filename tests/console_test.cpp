// The console speaks the encoding of the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "expected_texts.h"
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
    EXPECT_EQ(outcome.console, summary_in_koi8r(fixtures + "/basic.ass", folder / "out.ass", "-0:00:00.50"));
    EXPECT_EQ(outcome.status, exit_finished);
}
