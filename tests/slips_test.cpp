// Slips of the keyboard and the mouse: a forgotten name, the option typed first, an
// option that is none or one too many, files dropped on the program. Each is refused
// before anything is opened, and every file stays as it was.
#include <gtest/gtest.h>

#include <iconv.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

std::map<std::string, std::string> files_in(const Folder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : names_in(folder.path())) files[name] = read_file(folder / name);
    return files;
}

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += argument + " ";
    return text;
}

// Runs in a folder of subtitle files, and checks that the run is refused with this
// message and leaves every file as it was, adding none.
void expect_refused(Folder& folder, const std::vector<std::string>& arguments, const std::string& message) {
    std::map<std::string, std::string> before = files_in(folder);
    RunOptions options;
    options.folder = folder.path();
    Outcome outcome = run_vaxlim(arguments, options);
    EXPECT_EQ(outcome.console, message) << joined(arguments);
    EXPECT_EQ(outcome.status, exit_error) << joined(arguments);
    EXPECT_TRUE(files_in(folder) == before) << joined(arguments);
}

void fill_folder(Folder& folder) {
    write_file(folder / "ep1.srt", fixture("basic.srt"));
    write_file(folder / "ep2.srt", fixture("basic.minus1.srt"));
    write_file(folder / "in.ass", fixture("basic.ass"));
    write_file(folder / "out.ass", fixture("basic.plus5.ass"));
}


}  // namespace

TEST(Slips, TheTwoTyposOfTheNewUserInARowLeaveEveryFileAsItWas) {
    Folder folder;
    fill_folder(folder);
    // the output forgotten, then the option typed first
    const std::string spelled = spelled_apart(windows_leg() ? "" : "./-t-0:00:02.50");
    expect_refused(folder, {"ep1.srt", "-t-0:00:02.50"}, output_reads_as_option("-t-0:00:02.50") + spelled);
    EXPECT_FALSE(exists(folder / "-t-0:00:02.50"));
    expect_refused(folder, {"-t-0:00:02.50", "ep2.srt", "ep2.fixed.srt"}, input_reads_as_option("-t-0:00:02.50") + spelled);
    EXPECT_EQ(read_file(folder / "ep2.srt"), fixture("basic.minus1.srt"));
}

TEST(Slips, ANameThatReadsAsAnOptionIsRefusedAndTheMessageSaysHowToNameSuchAFile) {
    struct Case {
        std::string name;
        std::string on_linux;    // how the message spells the file, or "" for no such line
        std::string on_windows;  // where no file can have the name, it says nothing of one
    };
    const Case cases[] = {
        {"-t+0:00:05.00", "./-t+0:00:05.00", ""},
        {"-t+0:00:5", "./-t+0:00:5", ""},  // a value -t refuses is still the option
        {"-f+part1.avi", "./-f+part1.avi", ".\\-f+part1.avi"},
        {"-fpart1.avi", "./-fpart1.avi", ".\\-fpart1.avi"},
        {"-stable.txt", "./-stable.txt", ".\\-stable.txt"},
        {"-htable.txt", "./-htable.txt", ".\\-htable.txt"},
        {"-h", "./-h", ".\\-h"},  // the output name forgotten before a table's name
        {"-a+0:00:01.00", "./-a+0:00:01.00", ""},
        {"-ax", "./-ax", ".\\-ax"},
        {"--help", "./--help", ".\\--help"},
        {"--version", "./--version", ".\\--version"},
        {"/?", "/./?", ""},  // on Linux a file of the root
    };
    for (const Case& c : cases) {
        std::string hint = windows_leg() ? c.on_windows : c.on_linux;
        std::string hint_line = spelled_apart(hint);
        Folder folder;
        fill_folder(folder);
        // the other name is missing: its error would mean it was opened first
        expect_refused(folder, {c.name, "missing.ass", "-t+0:00:01.00"}, input_reads_as_option(c.name) + hint_line);
        // an input and -a alone only check the mapping: the input is opened first
        bool check = c.name.rfind("-a", 0) == 0;
        expect_refused(folder, {"missing.ass", c.name},
                       check ? cannot_read("missing.ass", because_missing) : output_reads_as_option(c.name) + hint_line);
        // the name was meant, and an option given does not tell otherwise
        expect_refused(folder, {"in.ass", c.name, "-t+0:00:01.00"}, output_reads_as_option(c.name) + hint_line);
    }
}

TEST(Slips, AFileNamedLikeAnOptionIsReadAndWrittenUnderTheNameTheMessageGives) {
    const std::string name = "-stable.ass";
    const std::string spelled = windows_leg() ? ".\\-stable.ass" : "./-stable.ass";
    Folder folder;
    write_file(folder / name, fixture("basic.ass"));
    RunOptions options;
    options.folder = folder.path();
    Outcome outcome = run_vaxlim({spelled, "out.ass", "-t+0:00:05.00"}, options);
    EXPECT_EQ(outcome.console, summary(spelled, "out.ass", "+0:00:05.00"));
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
    EXPECT_EQ(outcome.status, exit_finished);
    outcome = run_vaxlim({"out.ass", spelled}, options);
    EXPECT_EQ(outcome.console, summary("out.ass", spelled, "+0:00:00.00"));
    EXPECT_EQ(read_file(folder / name), fixture("basic.plus5.ass"));
    EXPECT_EQ(outcome.status, exit_finished);
    // a dash alone does not make an option
    outcome = run_vaxlim({"out.ass", "-x"}, options);
    EXPECT_EQ(outcome.console, summary("out.ass", "-x", "+0:00:00.00"));
    EXPECT_EQ(read_file(folder / "-x"), fixture("basic.plus5.ass"));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(Slips, AThirdArgumentThatIsNoOptionIsRefused) {
    for (const char* argument : {"-x", "t+0:00:05.00", "-T+0:00:05.00", "--shift=+0:00:05.00", "ep2.fixed.srt",
                                 "-A+ref.srt", "--help", ""}) {
        Folder folder;
        fill_folder(folder);
        expect_refused(folder, {"in.ass", "out.ass", argument}, unknown_option(argument));
    }
}

TEST(Slips, ArgumentsAfterTheOptionAreRefusedAndQuoted) {
    struct Case {
        std::vector<std::string> options;
        std::string quoted;
    };
    const Case cases[] = {
        {{"-t+0:00:01.00", "-r25:23.976"}, "'-r25:23.976'"},
        {{"-t+0:00:05.00", "-hnothing.txt"}, "'-hnothing.txt'"},
        // the table is not opened: its error would come first
        {{"-snothing.txt", "-x", "y z"}, "'-x', 'y z'"},
        {{"-x", "-t+0:00:01.00"}, "'-t+0:00:01.00'"},
    };
    for (const Case& c : cases) {
        Folder folder;
        fill_folder(folder);
        std::vector<std::string> arguments{"ep1.srt", "ep2.srt"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        expect_refused(folder, arguments, extra_arguments(c.quoted));
    }
}

// The value typed as the next argument, as -t's shift is: the one argument it was meant to be.
TEST(Slips, AValueWrittenApartFromItsOptionIsRefusedWithTheFormToWrite) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"ep1.srt", "out.srt", "-a", "ep2.srt"}, name_apart("-aep2.srt")},
        {{"ep1.srt", "out.srt", "-r", "25:23.976"}, rates_apart("-r25:23.976")},
        {{"in.ass", "out.ass", "-h", "table.txt"}, name_apart("-htable.txt")},
        {{"in.ass", "out.ass", "-s", "table.txt"}, name_apart("-stable.txt")},
        {{"in.ass", "out.ass", "-f", "film.mkv"}, name_apart("-f+film.mkv")},
        {{"in.ass", "out.ass", "-f-", "film.mkv"}, name_apart("-f-film.mkv")},
        // the check takes no output: the reference typed apart is no output's name
        {{"ep1.srt", "-a", "ep2.srt"}, name_apart("-aep2.srt")},
        // what no value of the option is stays an extra argument
        {{"ep1.srt", "out.srt", "-r", "25"}, extra_arguments("'25'")},
        {{"ep1.srt", "out.srt", "-a", "-t+1"}, extra_arguments("'-t+1'")},
    };
    for (const Case& c : cases) {
        Folder folder;
        fill_folder(folder);
        write_file(folder / "table.txt", "0:01:00.00 - 0:01:02.00\n");
        expect_refused(folder, c.arguments, c.message);
    }
}

TEST(Slips, AnOptionWithoutItsFileNameSaysTheNameIsMissing) {
    for (const char* option : {"-a", "-h", "-s", "-f", "-f+", "-f-"}) {
        Folder folder;
        fill_folder(folder);
        expect_refused(folder, {"in.ass", "out.ass", option}, name_missing(option));
    }
    Folder folder;
    fill_folder(folder);
    expect_refused(folder, {"ep1.srt", "-a"}, name_missing("-a"));
    // a folder of subtitles too, before any of its files is looked at
    ASSERT_EQ(std::system(("mkdir " + (folder / "season")).c_str()), 0);
    write_file(folder / "season/ep1.srt", fixture("basic.srt"));
    for (const char* option : {"-a", "-f"}) expect_refused(folder, {"season", "fixed", option}, name_missing(option));
}

namespace {

std::string from_cp1251(const std::string& bytes) {
    iconv_t converter = iconv_open("UTF-8", "CP1251");
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    std::string out(bytes.size() * 2, '\0');
    char* at = &out[0];
    std::size_t out_left = out.size();
    iconv(converter, &in, &in_left, &at, &out_left);
    iconv_close(converter);
    out.resize(out.size() - out_left);
    return out;
}

// What a terminal shows, without its control sequences and carriage returns.
std::string plain_terminal_text(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            for (i += 2; i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~'); ++i) {
            }
            continue;
        }
        if (bytes[i] != '\r') text += bytes[i];
    }
    return text;
}

struct TerminalRun {
    int status;
    std::string shown;
};

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The Windows build in a terminal of its own: Wine gives it a console no other
// process shares, as Explorer does. A key is sent each time the prompt comes.
TerminalRun run_in_own_terminal(const std::string& command, const std::string& folder, const std::string& prompt,
                                const std::string& locale = "ru_RU.CP1251") {
    std::signal(SIGPIPE, SIG_IGN);
    // no echo of the key
    InTerminal terminal = start_in_terminal("stty -echo; " + command, folder, wine_environment(locale));
    if (terminal.child < 0) return {-1, ""};
    std::string bytes;
    std::size_t keys_sent = 0;
    char chunk[4096];
    pollfd ready{terminal.shown, POLLIN, 0};
    while (poll(&ready, 1, 60000) > 0) {
        ssize_t got = read(terminal.shown, chunk, sizeof chunk);
        if (got <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        std::size_t prompts = prompt.empty() ? 0 : count_of(from_cp1251(plain_terminal_text(bytes)), prompt);
        if (prompts > keys_sent && write(terminal.keys, "x", 1) == 1) ++keys_sent;
    }
    close(terminal.keys);
    close(terminal.shown);
    int status = 0;
    waitpid(terminal.child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), from_cp1251(plain_terminal_text(bytes))};
}

}  // namespace

TEST(Slips, TwoFilesDroppedOnTheProgramWriteNothingAndSayHowToRunIt) {
    if (!windows_leg()) GTEST_SKIP() << "files are dropped on the Windows program";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the program a console of its own";
    Folder folder;
    write_file(folder / "basic.ass", fixture("basic.ass"));
    write_file(folder / "basic.srt", fixture("basic.srt"));
    std::map<std::string, std::string> before = files_in(folder);
    const std::string program = std::string(wine_program) + " '" + windows_exe() + "'";
    TerminalRun dropped = run_in_own_terminal(program + " basic.ass basic.srt", folder.path(), key_prompt);
    EXPECT_EQ(dropped.shown, started_outside_console + key_prompt);
    EXPECT_EQ(dropped.status, exit_error);
    EXPECT_TRUE(files_in(folder) == before);
    // typed in a console that its shell shares, the same run is meant; cmd finds the copy in its folder
    write_file(folder / "vaxlim.exe", read_file(windows_exe()));
    TerminalRun typed = run_in_own_terminal(std::string(wine_program) + " cmd /c vaxlim.exe basic.ass out.ass",
                                            folder.path(), "");
    EXPECT_EQ(typed.status, exit_finished) << typed.shown;
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.zero.ass"));
}

// Three files dropped, a shortcut's run, a name that is missing: in a window of its own,
// whatever the run printed stays until a key is pressed.
TEST(Slips, EveryRunInAWindowOfItsOwnWaitsForAKeyAtTheEnd) {
    if (!windows_leg()) GTEST_SKIP() << "a window of its own is the Windows program's";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the program a console of its own";
    Folder folder;
    write_file(folder / "basic.ass", fixture("basic.ass"));
    write_file(folder / "basic.srt", fixture("basic.srt"));
    write_file(folder / "other.srt", fixture("basic.minus1.srt"));
    struct Case {
        const char* arguments;
        std::string shown;
        int status;
    };
    const Case cases[] = {
        {" basic.ass basic.srt other.srt", unknown_option("other.srt"), exit_error},
        {" missing.ass out.ass -t+0:00:05.00", cannot_read("missing.ass", because_missing), exit_error},
        {" basic.ass out.ass -t+0:00:05.00", summary("basic.ass", "out.ass", "+0:00:05.00"), exit_finished},
        {" --version", version_line, exit_finished},
    };
    // the console wraps a long line at its width: line ends are not compared
    auto in_one_line = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        return text;
    };
    const std::string program = std::string(wine_program) + " '" + windows_exe() + "'";
    for (const Case& c : cases) {
        TerminalRun run = run_in_own_terminal(program + c.arguments, folder.path(), key_prompt);
        EXPECT_EQ(in_one_line(run.shown), in_one_line(c.shown + key_prompt)) << c.arguments;
        EXPECT_EQ(run.status, c.status) << c.arguments;
    }
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
    EXPECT_EQ(read_file(folder / "other.srt"), fixture("basic.minus1.srt"));
}

// Started from Explorer, or with one file dropped on it, the program shows its usage
// screen in a window that closes with it: a key ends the screen too.
TEST(Slips, AUsageScreenInAWindowOfItsOwnWaitsForAKeyAtTheEndInTheMessageLanguage) {
    if (!windows_leg()) GTEST_SKIP() << "a window of its own is the Windows program's";
    if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "no script(1) to give the program a console of its own";
    struct Case {
        const char* locale;
        const char* pages;
        std::string prompt;
        const char* page_two_starts;
    };
    const Case cases[] = {
        {"ru_RU.CP1251", "usage.txt", key_prompt, "   -s<файл> - "},
        {"en_US.UTF-8", "usage.en.txt", key_prompt_in_english, "   -s<file> - "},
    };
    Folder folder;
    write_file(folder / "basic.ass", fixture("basic.ass"));
    const std::string program = std::string(wine_program) + " '" + windows_exe() + "'";
    for (const Case& c : cases) {
        const std::string pages = fixture(c.pages);
        const std::size_t page_two = pages.find(c.page_two_starts);
        ASSERT_NE(page_two, std::string::npos) << c.pages;
        for (const char* dropped : {"", " basic.ass"}) {
            TerminalRun run = run_in_own_terminal(program + dropped, folder.path(), c.prompt, c.locale);
            const std::string head = pages.substr(0, page_two) + c.prompt, tail = pages.substr(page_two) + c.prompt;
            ASSERT_GE(run.shown.size(), head.size() + tail.size()) << c.locale << dropped << run.shown;
            EXPECT_EQ(run.shown.substr(0, head.size()), head) << c.locale << dropped;
            // the wiped prompt, as the console draws it
            std::string between = run.shown.substr(head.size(), run.shown.size() - head.size() - tail.size());
            EXPECT_EQ(between.find_first_not_of(' '), std::string::npos) << c.locale << dropped;
            EXPECT_EQ(run.shown.substr(run.shown.size() - tail.size()), tail) << c.locale << dropped;
            EXPECT_EQ(run.status, exit_usage) << c.locale << dropped;
        }
    }
}
