// The Windows build through Wine: its console and its output bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

// A Russian Windows whose console was set to a code page without Cyrillic: question marks in a
// redirected file would say nothing, English does.
TEST(Windows, AConsoleCodePageWithoutCyrillicGetsEnglish) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give cmd a console";
    struct Case {
        const char* code_page;
        std::string written;
    };
    const Case cases[] = {
        {"437", "\r\nInput file 'basic.srt'\r\nOutput file 'out.srt'\r\nShift the times by +0:00:01.000\r\n"},
        {"850", "\r\nInput file 'basic.srt'\r\nOutput file 'out.srt'\r\nShift the times by +0:00:01.000\r\n"},
        {"866", summary_in_cp866("basic.srt", "out.srt", "+0:00:01.000")},
        {"1251", "\r\n\xC2\xF5\xEE\xE4\xED\xEE\xE9 \xF4\xE0\xE9\xEB 'basic.srt'\r\n"
                 "\xC2\xFB\xF5\xEE\xE4\xED\xEE\xE9 \xF4\xE0\xE9\xEB 'out.srt'\r\n"
                 "\xD1\xE4\xE2\xE8\xED\xF3\xF2\xFC \xE2\xF0\xE5\xEC\xFF \xED\xE0 +0:00:01.000\r\n"},
    };
    Folder folder;
    write_file(folder / "basic.srt", fixture("basic.srt"));
    write_file(folder / "vaxlim.exe", read_file(windows_exe()));  // where cmd finds it
    for (const Case& c : cases) {
        unlink((folder / "log.txt").c_str());  // so that no case reads the one before's
        std::string command = std::string(wine_program) + " cmd /c 'chcp " + c.code_page +
                              " >nul & vaxlim.exe basic.srt out.srt -t+1 > log.txt 2>&1'";
        InTerminal terminal = start_in_terminal(command, folder.path(), wine_environment("ru_RU.CP1251"));
        ASSERT_GE(terminal.child, 0);
        char chunk[4096];
        while (read(terminal.shown, chunk, sizeof chunk) > 0) {
        }
        close(terminal.keys);
        close(terminal.shown);
        int status = 0;
        waitpid(terminal.child, &status, 0);
        EXPECT_TRUE(read_file(folder / "log.txt") == c.written) << c.code_page << ": " << read_file(folder / "log.txt");
    }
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
