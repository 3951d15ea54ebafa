// The Windows build through Wine: its console and its output bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

TEST(Windows, ARedirectedConsoleGetsTheOemCodePage) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t-0:00:00.50"});
    // the shift stops no event at zero, so nothing follows the summary
    EXPECT_EQ(outcome.bytes, summary_in_cp866(fixtures + "/basic.ass", folder / "out.ass", "-0:00:00.50"));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(Windows, BothBuildsWriteTheSameBytesForTheCorpus) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    std::vector<std::string> names = corpus_names();
    if (names.empty()) GTEST_SKIP() << "no corpus folder at " CORPUS_FOLDER;
    for (const std::string& name : names) {
        Folder folder;
        std::string path = std::string(CORPUS_FOLDER) + "/" + name;
        Outcome windows = run_vaxlim({path, folder / "windows.out", "-t+0:00:02.00"});
        RunOptions on_linux;
        on_linux.linux_build = true;
        Outcome linux = run_vaxlim({path, folder / "linux.out", "-t+0:00:02.00"}, on_linux);
        // some files hold lines the run leaves as they are, and says so
        EXPECT_TRUE(linux.status == exit_finished || linux.status == exit_incomplete) << name;
        EXPECT_EQ(windows.status, linux.status) << name;
        EXPECT_TRUE(read_file(folder / "windows.out") == read_file(folder / "linux.out")) << name;
        EXPECT_FALSE(read_file(folder / "linux.out").empty()) << name;
    }
}
