// The usage screen, both pages: too few arguments, or asked for; and the version.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

TEST(Usage, ShowsBothPagesOneAfterTheOtherWhenNotOnATerminal) {
    const std::string expected = fixture("usage.txt");
    Folder folder;
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, std::vector<std::string>{"only-one.ass"}}) {
        RunOptions options;
        options.folder = folder.path();
        Outcome outcome = run_vaxlim(arguments, options);
        EXPECT_EQ(outcome.output, expected);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(outcome.status, exit_usage);
    }
    EXPECT_FALSE(exists(folder / "only-one.ass"));
}

TEST(Usage, AskedForItIsShownOnStandardOutputAndTheRunSucceeds) {
    std::vector<std::string> words{"--help"};
    if (windows_leg()) words.insert(words.end(), {"/?", "-?"});
    for (const std::string& word : words) {
        Outcome outcome = run_vaxlim({word});
        EXPECT_EQ(outcome.output, fixture("usage.txt")) << word;
        EXPECT_EQ(outcome.errors, "") << word;
        EXPECT_EQ(outcome.status, exit_finished) << word;
    }
}

TEST(Usage, TheVersionIsTheProjectsAndTheRunSucceeds) {
    Outcome outcome = run_vaxlim({"--version"});
    EXPECT_EQ(outcome.output, version_line);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.status, exit_finished);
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

struct TerminalUsage {
    std::string before_key;  // all that came before a key was sent
    std::string shown;       // all that came
    bool usage_status;
};

// The program on a terminal of its own; a key once the prompt has come.
TerminalUsage usage_on_terminal(const std::string& arguments, const std::vector<std::string>& environment,
                                const std::string& prompt) {
    std::signal(SIGPIPE, SIG_IGN);  // a program that did not wait has gone before the key is sent
    // Echo and the terminal's own line ends are off before the program starts, so
    // its bytes come through as it wrote them.
    InTerminal terminal =
        start_in_terminal("stty -echo -onlcr; exec '" VAXLIM_BINARY "'" + arguments, ".", environment);
    if (terminal.child < 0) return {"", "", false};
    std::string shown;
    for (int tries = 0; tries < 30 && shown.find(prompt) == std::string::npos; ++tries) {
        shown += read_for(terminal.shown, 100);
    }
    shown += read_for(terminal.shown, 300);  // the second page must not come without a key
    TerminalUsage usage{shown, shown, false};
    if (shown.find(prompt) != std::string::npos) {
        if (write(terminal.keys, "x", 1) == 1) usage.shown += read_for(terminal.shown, 5000);
    }
    close(terminal.keys);
    close(terminal.shown);
    int status = 0;
    waitpid(terminal.child, &status, 0);
    usage.usage_status = WIFEXITED(status) && WEXITSTATUS(status) == exit_usage;
    return usage;
}

}  // namespace

TEST(Usage, OnATerminalWaitsForAKeyBetweenThePagesInTheMessageLanguage) {
    if (windows_leg()) GTEST_SKIP() << "script(1) gives a Linux terminal";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the program a terminal";
    struct Case {
        const char* locale;
        const char* pages;
        std::string prompt;
        const char* page_two_starts;
    };
    const Case cases[] = {
        {"LC_ALL=C.UTF-8", "usage.txt", key_prompt, "   -s<файл> - "},
        {"LC_ALL=en_US.UTF-8", "usage.en.txt", key_prompt_in_english, "   -s<file> - "},
    };
    for (const Case& c : cases) {
        const std::string pages = fixture(c.pages);
        const std::size_t page_two = pages.find(c.page_two_starts);
        ASSERT_NE(page_two, std::string::npos) << c.pages;
        TerminalUsage usage = usage_on_terminal("", {c.locale, "PATH=/usr/bin:/bin"}, c.prompt);
        EXPECT_EQ(usage.before_key, pages.substr(0, page_two) + c.prompt) << c.locale;
        EXPECT_EQ(usage.shown, pages.substr(0, page_two) + c.prompt + key_prompt_wiped + pages.substr(page_two))
            << c.locale;
        EXPECT_TRUE(usage.usage_status) << c.locale;
    }
}

TEST(Usage, AskedForOnATerminalDoesNotWait) {
    if (windows_leg()) GTEST_SKIP() << "script(1) gives a Linux terminal";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the program a terminal";
    InTerminal terminal =
        start_in_terminal("stty -echo -onlcr; exec '" VAXLIM_BINARY "' --help", ".", {"LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"});
    ASSERT_GE(terminal.child, 0);
    std::string shown = read_for(terminal.shown, 5000);
    close(terminal.keys);
    close(terminal.shown);
    int status = 0;
    waitpid(terminal.child, &status, 0);
    EXPECT_EQ(shown, fixture("usage.txt"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_finished);
}
