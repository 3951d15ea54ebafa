// Too few arguments: the usage screen, both pages.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "harness.h"

TEST(Usage, ShowsBothPagesOneAfterTheOtherWhenNotOnATerminal) {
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

namespace {

// What came out of the pipe within the time given, or until it closed.
std::string read_for(int pipe_end, int milliseconds) {
    std::string text;
    char chunk[4096];
    pollfd ready{pipe_end, POLLIN, 0};
    while (poll(&ready, 1, milliseconds) > 0) {
        ssize_t got = read(pipe_end, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace

TEST(Usage, OnATerminalWaitsForAKeyBetweenThePages) {
    if (windows_leg()) GTEST_SKIP() << "script(1) gives a Linux terminal";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the program a terminal";
    const std::string prompt = std::string(32, '-') + " press any key " + std::string(32, '-');
    const std::string blank = "\r" + std::string(79, ' ') + "\r";
    const std::string pages = fixture("usage.txt");
    const std::size_t page_two = pages.find("   -s    - ");
    ASSERT_NE(page_two, std::string::npos);

    std::signal(SIGPIPE, SIG_IGN);  // a program that did not wait has gone before the key is sent
    // Echo and the terminal's own line ends are off before the program starts, so
    // its bytes come through as it wrote them.
    InTerminal terminal = start_in_terminal("stty -echo -onlcr; exec '" VAXLIM_BINARY "'", ".",
                                            {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"});
    ASSERT_GE(terminal.child, 0);
    std::string shown;
    for (int tries = 0; tries < 100 && shown.find(prompt) == std::string::npos; ++tries) {
        shown += read_for(terminal.shown, 100);
    }
    shown += read_for(terminal.shown, 300);  // the second page must not come without a key
    EXPECT_EQ(shown, pages.substr(0, page_two) + prompt);
    if (shown.find(prompt) != std::string::npos) {
        EXPECT_EQ(write(terminal.keys, "x", 1), 1);
        shown += read_for(terminal.shown, 5000);
    }
    close(terminal.keys);
    close(terminal.shown);
    int status = 0;
    waitpid(terminal.child, &status, 0);
    EXPECT_EQ(shown, pages.substr(0, page_two) + prompt + blank + pages.substr(page_two));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_usage);
}
