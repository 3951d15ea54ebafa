// Too few arguments: the usage screen, both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

TEST(Usage, ShowsBothPagesAroundTheKeyWait) {
    const std::string expected = fixture("usage.txt");
    Folder folder;
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, std::vector<std::string>{"only-one.ass"}}) {
        RunOptions options;
        options.folder = folder.path();
        Outcome outcome = run_vaxlim(arguments, options);
        EXPECT_EQ(outcome.console, expected);
        EXPECT_EQ(outcome.status, exit_usage);
    }
    EXPECT_FALSE(exists(folder / "only-one.ass"));
}
