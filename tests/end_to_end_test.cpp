// Runs the built program on fixture files and compares files and console text byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <clocale>
#include <iconv.h>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simple_lines.h"

namespace {

// The tests start the built program as a child process, give it fixtures or freshly written files,
// and judge it by console text, output file and exit code. run_vaxlim puts together the command
// and environment, forks, and lets read_console collect the text and wait status, which come back
// as an Outcome. Output files go into a Folder that is deleted when its scope ends. With
// VAXLIM_WINDOWS_EXE set, run_vaxlim drives the Windows build through Wine and turns its console
// text into UTF-8 with LF, so the same expected strings serve both builds. Corpus files have no
// stored results and are compared with their own input or between the builds.
const std::string fixtures = FIXTURES_FOLDER;

// status is the exit code, or 128 plus the signal number if a signal ended the program, or -1 if
// no pipe could be made. console and bytes are equal on Linux and differ only under Wine, where
// console has been converted.
struct Outcome {
    int status;
    std::string console;  // in UTF-8
    std::string bytes;    // as the program wrote them
};

// A file that cannot be opened reads as an empty string, just like an empty file. Where the
// difference matters, a test has to ask exists as well.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary that dies at the end of the statement, so the bytes are flushed and
// the file closed before a later run opens it. Existing content is replaced.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    return lstat(path.c_str(), &info) == 0;
}

std::string fixture(const std::string& name) {
    return read_file(fixtures + "/" + name);
}

// A fresh folder per test, removed afterwards.
class Folder {
public:
    Folder() {
        // mkdtemp writes the final name over the six X, so the pattern has to be a writable array
        // and not a pointer to a literal. The folder is created with mode 0700.
        char pattern[] = "/tmp/vaxlim-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    // Also runs when a failed ASSERT returns early from a test, so folders do not pile up in /tmp.
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    // Only joins text; nothing is created, so a test can name a file that has to stay absent.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Where set, the tests run the Windows build through Wine; its console speaks CP866.
const char* windows_exe() {
    return std::getenv("VAXLIM_WINDOWS_EXE");
}

bool windows_leg() {
    return windows_exe() != nullptr;
}

// Windows reads them with Media Foundation; Wine's has no MPEG-TS source.
bool reads_containers() {
    // The macro is fixed when the tests are compiled, while the Windows leg is chosen by the
    // environment at run time, so both have to be asked.
    return VAXLIM_READS_CONTAINERS || windows_leg();
}

// Takes the source encoding before the target, the reverse of iconv_open, which wants the target
// first.
std::string convert(const std::string& text, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    std::string result;
    // iconv takes a pointer to non-const text although it only reads its input, hence the cast.
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    // A CP866 byte becomes at most three bytes in UTF-8, so four per input byte is enough. The
    // extra 16 keep the buffer from being empty for empty text.
    std::vector<char> out_buffer(text.size() * 4 + 16);
    char* out = out_buffer.data();
    std::size_t out_left = out_buffer.size();
    iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    // iconv lowers out_left by what it writes, so the buffer size minus the rest is the length of
    // the result.
    return std::string(out_buffer.data(), out_buffer.size() - out_left);
}

// A Windows console in text mode ends its lines in CR LF, in the OEM code page.
std::string windows_console_text(const std::string& bytes) {
    std::string text = convert(bytes, "CP866", "UTF-8");
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped. A lone CR stays in the text and makes a
        // comparison fail.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return lines;
}

// This list replaces the test's whole environment in the child, so Wine gets its prefix and home
// folder only through the loop below, which leaves out variables that are not set. WINEDEBUG=-all
// silences Wine's own diagnostics, which would otherwise mix with the program's text, since
// standard error goes into the same pipe.
std::vector<std::string> wine_environment(const std::string& locale) {
    std::vector<std::string> environment{"LC_ALL=" + locale, "WINEDEBUG=-all"};
    for (const char* name : {"HOME", "PATH", "WINEPREFIX", "USER"}) {
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    }
    return environment;
}

// Everything the program printed, until it has ended. A service that Wine starts for
// it may hold the pipe open long after, so the end of the pipe cannot be waited for.
std::string read_console(int pipe_end, pid_t child, int& status) {
    std::string text;
    char chunk[4096];
    bool ended = false;
    for (;;) {
        pollfd ready{pipe_end, POLLIN, 0};
        // While the child runs, poll waits up to 50 ms for text and waitpid then looks at the
        // child without blocking. Once it has ended the timeout is 0, so the remaining bytes are
        // drained and the first poll that finds nothing leaves the loop.
        if (poll(&ready, 1, ended ? 0 : 50) > 0) {
            ssize_t got = read(pipe_end, chunk, sizeof chunk);
            // A read of 0 means that no process holds the write end any more. This can come before
            // waitpid has noticed the end of the child.
            if (got <= 0) break;
            text.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (ended) break;  // ended, and all it wrote is read
        // The loop goes round once more after this turns true, because the child may have written
        // its last text between the poll that timed out and its exit.
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    // Needed when the loop was left through the end of the pipe: this collects the child and fills
    // in status, which would otherwise still be the caller's 0 and look like success.
    if (!ended) waitpid(child, &status, 0);
    return text;
}

// folder becomes the child's working directory, so relative names among the arguments are resolved
// there. locale and binary count only on Linux, and wine_locale only under Wine; a test that needs
// a locale on both legs has to set both.
struct RunOptions {
    std::string folder = ".";
    std::string locale = "C.UTF-8";
    std::string wine_locale = "ru_RU.CP1251";  // Wine's code pages follow it: ANSI 1251, OEM 866
    bool as_nobody = false;
    std::string binary = VAXLIM_BINARY;
};

// Runs the program without a controlling terminal, so the key wait reads standard input.
Outcome run_vaxlim(const std::vector<std::string>& arguments, const RunOptions& options = RunOptions()) {
    std::vector<std::string> command{options.binary};
    std::vector<std::string> environment{"LC_ALL=" + options.locale};
    if (windows_leg()) {
        // Wine becomes the program to execute and the Windows build its first argument, so
        // options.binary plays no part here.
        command = {"/usr/lib/wine/wine64", windows_exe()};
        environment = wine_environment(options.wine_locale);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    int console[2];
    if (pipe(console) != 0) return {-1, "", ""};
    pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal. Together with /dev/null as standard input, a
        // wait for a key meets the end of input at once instead of stalling the tests.
        setsid();
        int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(console[1], STDOUT_FILENO);
        dup2(console[1], STDERR_FILENO);  // nothing may come out there unseen
        close(console[0]);
        if (chdir(options.folder.c_str()) != 0) _exit(126);
        // The group has to go first: after setuid has given up root, the process may no longer
        // change its group. The exit codes 126 here and 127 after a failed execve cannot be
        // mistaken for the 0, 1 or 2 that the tests expect.
        if (options.as_nobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        std::vector<char*> argv;
        // The pointers lead into the strings of command, which stay alive until execve replaces
        // the process. execve asks for non-const pointers and a null pointer at the end of both
        // lists.
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        // _exit skips the exit handlers and buffered output that the child copied from the test
        // process; a plain exit could print the test's pending text a second time.
        _exit(127);
    }
    // The parent's copy of the write end must be closed, or read could not report the end of the
    // pipe even after the child is gone.
    close(console[1]);
    int status = 0;
    std::string text = read_console(console[0], child, status);
    close(console[0]);
    // A program that dies of signal 11 gives 139, so a crash cannot equal an expected exit code.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {code, windows_leg() ? windows_console_text(text) : text, text};
}

// The heading a run prints before its warnings or errors, starting with an empty line. The shift
// is passed as text because the tests also fix how it is shown. Runs with a table of points print
// a listing in place of the last line, so those tests write out their heading themselves.
std::string summary(const std::string& input, const std::string& output, const std::string& shift) {
    return "\nВходной файл '" + input + "'\nВыходной файл '" + output + "'\nСдвинуть время на " + shift + "\n";
}

}  // namespace

TEST(Usage, ShowsBothPagesAroundTheKeyWait) {
    const std::string expected = fixture("usage.txt");
    Folder folder;
    // With no argument or only one there is no output name, and both runs must print the same
    // text. The program works inside the fresh folder, so a file wrongly created under the
    // relative name would be found by the last check.
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, std::vector<std::string>{"only-one.ass"}}) {
        RunOptions options;
        options.folder = folder.path();
        Outcome outcome = run_vaxlim(arguments, options);
        EXPECT_EQ(outcome.console, expected);
        EXPECT_EQ(outcome.status, 2);
    }
    EXPECT_FALSE(exists(folder / "only-one.ass"));
}

TEST(ConstantShift, MovesEveryEventAndPrintsTheSummary) {
    struct Case {
        std::vector<std::string> options;
        const char* expected_file;
        const char* shown_shift;
    };
    // Arguments that do not begin with a known option, such as -x, t+ or the capital -T, are not
    // refused here: the run goes on with a zero shift. The space in the third case stands where
    // the sign belongs and counts as forward.
    const Case cases[] = {
        {{"-t+0:00:05.00"}, "basic.plus5.ass", "+0:00:05.00"},
        {{"-t-0:00:02.50"}, "basic.minus2.5.ass", "-0:00:02.50"},
        {{"-t 0:00:05.00"}, "basic.plus5.ass", "+0:00:05.00"},  // any sign but '-' is forward
        {{}, "basic.zero.ass", "+0:00:00.00"},
        {{"-x"}, "basic.zero.ass", "+0:00:00.00"},
        {{"t+0:00:05.00"}, "basic.zero.ass", "+0:00:00.00"},
        {{"-T+0:00:05.00"}, "basic.zero.ass", "+0:00:00.00"},
        {{"-t+0:00:05.00", "-hnothing.txt"}, "basic.plus5.ass", "+0:00:05.00"},  // a fourth argument is ignored
    };
    for (const Case& c : cases) {
        Folder folder;
        std::vector<std::string> arguments{fixtures + "/basic.ass", folder / "out.ass"};
        // Options follow the two file names; for the case without options nothing is added, and
        // the program runs with two arguments.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Outcome outcome = run_vaxlim(arguments);
        std::string label = c.options.empty() ? "no option" : c.options[0];
        EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", c.shown_shift)) << label;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << label;
        EXPECT_EQ(outcome.status, 0) << label;
    }
}

TEST(ConstantShift, RefusesAMalformedShiftBeforeOpeningAnything) {
    // One defect each: no hundredths, nothing after -t, a letter among the digits, and one digit
    // of hundredths where two are needed.
    for (const char* option : {"-t+0:00:05", "-t", "-t+0:0a:05.00", "-t+0:00:05.0"}) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", option});
        // The whole console must equal the refusal, so the summary may not have been printed
        // before it.
        EXPECT_EQ(outcome.console, std::string("Неверный сдвиг времени '") + option +
                                       "': нужен вид -tzh:mm:ss.tt, например -t+0:00:05.00\n");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_FALSE(exists(folder / "out.ass"));
    }
}

TEST(ScriptFiles, ReportTheFileThatCannotBeOpened) {
    Folder folder;
    // An input that cannot be opened ends the run before the summary and must not leave an empty
    // output behind.
    Outcome missing = run_vaxlim({folder / "missing.ass", folder / "out.ass"});
    EXPECT_EQ(missing.console, "Ошибка открытия файла на чтение '" + (folder / "missing.ass") +
                                   "'\nПричина: нет такого файла или папки\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(exists(folder / "out.ass"));

    Outcome directory = run_vaxlim({folder.path(), folder / "out.ass"});
    EXPECT_EQ(directory.console, "Ошибка открытия файла на чтение '" + folder.path() + "'\nПричина: это папка, а не файл\n");

    // Here the input can be opened and the fault lies with the output: its folder does not exist,
    // and the program is not expected to create it.
    Outcome no_folder = run_vaxlim({fixtures + "/basic.ass", folder / "no/such/out.ass"});
    EXPECT_EQ(no_folder.console, "Ошибка открытия файла на запись '" + (folder / "no/such/out.ass") +
                                     "'\nПричина: нет такого файла или папки\n");
    EXPECT_EQ(no_folder.status, 1);

    Outcome into_folder = run_vaxlim({fixtures + "/basic.ass", folder.path()});
    EXPECT_EQ(into_folder.console, "Ошибка открытия файла на запись '" + folder.path() + "'\nПричина: это папка, а не файл\n");
}

TEST(ScriptFiles, AWriteErrorIsReportedAndFails) {
    if (windows_leg()) GTEST_SKIP() << "/dev/full is a Linux device";
    // /dev/full can be opened but refuses written data with "no space left". The failure therefore
    // comes after the summary, unlike the errors of opening.
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", "/dev/full", "-t+0:00:05.00"});
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", "/dev/full", "+0:00:05.00") +
                                   "Ошибка записи в файл '/dev/full'\nПричина: на диске нет места\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST(ScriptFiles, ADeviceIsWrittenDirectly) {
    const std::string device = windows_leg() ? "NUL" : "/dev/null";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", device});
    // Nothing can be read back from a null device, so only the status and the console can show
    // that the run succeeded.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", device, "+0:00:00.00"));
}

// If the output were emptied before the input is read, the script would be lost, and a comparison
// of names alone would miss the last three cases. Each result must equal the fixture of an
// ordinary run with two files.
TEST(ScriptFiles, TheSameFileAsInputAndOutputIsRetimedInPlace) {
    struct Case {
        const char* name;
        const char* output;  // how the output names the input file "in.ass"
        const char* setup;
    };
    const Case cases[] = {
        {"same name", "in.ass", ""},
        {"another path", "./in.ass", ""},
        {"symbolic link", "link.ass", "ln -s in.ass link.ass"},
        {"hard link", "hard.ass", "ln in.ass hard.ass"},
    };
    for (const Case& c : cases) {
        if (windows_leg() && std::string(c.name) == "symbolic link") continue;  // Wine does not show Unix links
        Folder folder;
        write_file(folder / "in.ass", fixture("basic.ass"));
        if (*c.setup) {
            ASSERT_EQ(std::system(("cd '" + folder.path() + "' && " + c.setup).c_str()), 0);
        }
        RunOptions options;
        // Both the setup command and the program work inside the folder, so the relative names and
        // links mean the same files to both.
        options.folder = folder.path();
        Outcome outcome = run_vaxlim({"in.ass", c.output, "-t+0:00:05.00"}, options);
        EXPECT_EQ(outcome.status, 0) << c.name;
        // The result is read through the output's name. For the hard link this leaves open what
        // in.ass holds afterwards.
        EXPECT_EQ(read_file(folder / c.output), fixture("basic.plus5.ass")) << c.name;
    }
}

TEST(ScriptFiles, ASymbolicLinkOutputReplacesTheFileItPointsTo) {
    if (windows_leg()) GTEST_SKIP() << "Wine does not show Unix links";
    Folder folder;
    write_file(folder / "target.ass", "old");
    // The link's target is relative and is resolved from the folder that holds the link, not from
    // the working directory.
    ASSERT_EQ(symlink("target.ass", (folder / "link.ass").c_str()), 0);
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "link.ass", "-t+0:00:05.00"});
    EXPECT_EQ(outcome.status, 0);
    struct stat info;
    // lstat looks at the link itself: had the run put its result in place of the link, S_ISLNK
    // would be false. The read of target.ass then shows that the new text arrived behind the link.
    ASSERT_EQ(lstat((folder / "link.ass").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(read_file(folder / "target.ass"), fixture("basic.plus5.ass"));
}

TEST(ScriptFiles, AnExistingOutputKeepsItsPermissionsAndNoTemporaryFileStays) {
    Folder folder;
    write_file(folder / "out.ass", "old");
    // An unusual mode on purpose: a replacement file that kept its own default mode, such as 0600
    // or 0644, would show up.
    chmod((folder / "out.ass").c_str(), 0640);
    ASSERT_EQ(run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t+0:00:05.00"}).status, 0);
    struct stat info;
    ASSERT_EQ(stat((folder / "out.ass").c_str(), &info), 0);
    if (!windows_leg()) {
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    // ls -A also lists hidden names, and the whole listing is compared with the single name
    // out.ass, so a leftover of any name fails the test.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + folder.path() + "')\" = out.ass").c_str()), 0);
}

TEST(ScriptFiles, AnOutputFolderThatCannotBeWrittenLeavesTheOldOutputAsItWas) {
    if (windows_leg()) GTEST_SKIP() << "Wine runs as the owner of its prefix";
    Folder folder;
    write_file(folder / "out.ass", "old");
    // Root may write anywhere, so the program runs as nobody in a folder root owns;
    // the program and its input are copied there, where nobody can read them.
    bool as_nobody = geteuid() == 0;
    write_file(folder / "in.ass", fixture("basic.ass"));
    write_file(folder / "vaxlim", read_file(VAXLIM_BINARY));
    chmod((folder / "vaxlim").c_str(), 0755);
    // mkdtemp left the folder at 0700, which nobody could not enter. As root, 0755 lets the other
    // user in but not create files; otherwise the program runs as the test's own user, and 0555
    // takes away that user's right to write.
    chmod(folder.path().c_str(), as_nobody ? 0755 : 0555);
    RunOptions options;
    options.folder = "/";
    options.as_nobody = as_nobody;
    options.binary = folder / "vaxlim";
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass"}, options);
    // The right to write has to come back before the Folder is destroyed, or rm could not delete
    // the files in it.
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(outcome.console, "Ошибка открытия файла на запись '" + (folder / "out.ass") + "'\nПричина: нет прав доступа\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
}

TEST(ScriptPass, KeepsSectionsAfterTheEventsAndReportsUntimedEvents) {
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/sections-after-events.ass", folder / "out.ass", "-t+0:00:02.00"});
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("sections-after-events.plus2.ass"));
    EXPECT_EQ(outcome.console,
              summary(fixtures + "/sections-after-events.ass", folder / "out.ass", "+0:00:02.00") +
                  "Предупреждение: строк событий без кодов времени, оставленных без изменений: 1\n");
    // An untimed event line is counted in a warning, but the run still ends with status 0.
    EXPECT_EQ(outcome.status, 0);
}

TEST(ScriptPass, WarnsWhenThereIsNoEventsSection) {
    Folder folder;
    // A SubRip text goes through as a script without events: its lines and times stay, while each
    // LF becomes CR LF.
    write_file(folder / "in.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
    Outcome outcome = run_vaxlim({folder / "in.srt", folder / "out.srt"});
    EXPECT_EQ(outcome.console, summary(folder / "in.srt", folder / "out.srt", "+0:00:00.00") +
                                   "Предупреждение: в файле '" + (folder / "in.srt") +
                                   "' нет раздела [Events], время не изменено\n");
    EXPECT_EQ(read_file(folder / "out.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n");
    EXPECT_EQ(outcome.status, 0);
}

namespace {

// Turns h:mm:ss.tt, starting at the given position, into milliseconds by weighing its seven
// digits. For 0:01:02.50 the sum is 60000 + 2000 + 500 = 62500. The text must reach at least ten
// characters beyond the start; the digits themselves are not checked.
long digits_value(const std::string& text, std::size_t at) {
    const int positions[7] = {0, 2, 3, 5, 6, 8, 9};
    const long weights[7] = {3600000, 600000, 60000, 10000, 1000, 100, 10};
    long value = 0;
    for (int i = 0; i < 7; ++i) value += weights[i] * (text[at + positions[i]] - '0');
    return value;
}

// An output line is its input line, or the same with both times moved by shift.
bool is_same_or_moved(const std::string& in, const std::string& out, long shift) {
    if (in == out) return true;
    std::size_t comma = in.find(',');
    // Counted from the first comma, the start time takes places 1 to 10, a comma 11 and the end
    // time 12 to 21, so a line needs 22 characters from that comma on. The times have a fixed
    // width, so a moved line keeps its length.
    if (in.size() != out.size() || comma == std::string::npos || in.size() < comma + 22) return false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        bool in_times = (i > comma && i <= comma + 10) || (i > comma + 11 && i <= comma + 21);
        if (!in_times && in[i] != out[i]) return false;
    }
    // Both times must move by exactly the shift. A time held at zero would not match, so callers
    // use a forward shift.
    return digits_value(out, comma + 1) == digits_value(in, comma + 1) + shift &&
           digits_value(out, comma + 12) == digits_value(in, comma + 12) + shift;
}

// The files of the shared corpus of real scripts; none where it is absent.
std::vector<std::string> corpus_names() {
    std::vector<std::string> names;
    DIR* corpus = opendir(CORPUS_FOLDER);
    if (corpus == nullptr) return names;
    // readdir gives names in no fixed order, and no test relies on one. The test on the first
    // character also drops the entries for the folder itself and its parent.
    while (dirent* entry = readdir(corpus)) {
        if (entry->d_name[0] != '.' && std::string(entry->d_name) != "SOURCES.md") names.push_back(entry->d_name);
    }
    closedir(corpus);
    return names;
}

// One byte a UTF-16 unit: enough to compare lines and read ASCII digits.
std::string narrow_utf16le(const std::string& bytes) {
    std::string narrow;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        // Units below 0x80 stay as they are; others get the high bit, so they cannot pass for a
        // digit or a comma. Equal units stay equal, but different ones may meet: 0x0100 and 0x017F
        // both become 0x82.
        narrow += static_cast<char>(unit < 0x80 ? unit : 0x80 | unit % 127);
    }
    return narrow;
}

// Their times have two hour digits, so nothing in them is a time code to move.
bool has_eleven_character_times(const std::string& name) {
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
        ASSERT_EQ(outcome.status, 0) << name;
        std::string output = read_file(folder / "out.ass");
        if (utf16) {
            EXPECT_EQ(output.substr(0, 2), "\xFF\xFE") << name;
            // The byte order mark is checked on the raw output first, because narrowing turns it
            // into one ordinary byte.
            input = narrow_utf16le(input);
            output = narrow_utf16le(output);
        }
        std::vector<std::string> in = simple_lines(input);
        std::vector<std::string> out = simple_lines(output);
        std::size_t o = 0;
        int moved = 0;
        // Input and output are walked together, with o at the next output line not yet matched.
        // Input A, blank, B against output A, B works out so: A matches, the blank line does not
        // match B and is passed over, then B matches. Any other input line without a match is lost
        // or damaged and stops the test.
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (o < out.size() && is_same_or_moved(in[i], out[o], 2000)) {
                // Adds 1 only when the line really changed, so a run that copies the file
                // untouched fails the check on moved below.
                moved += in[i] != out[o];
                ++o;
                continue;
            }
            ASSERT_TRUE(in[i].empty()) << name << ": input line " << i + 1 << " lost or damaged";
        }
        EXPECT_EQ(o, out.size()) << name << ": lines added";
        if (!has_eleven_character_times(name)) {
            EXPECT_GT(moved, 0) << name;
        }
    }
    // Guards against a test that passes without looking at anything, for example when the corpus
    // folder holds other files.
    EXPECT_GT(scripts, 10);
}

TEST(Console, SpeaksTheEncodingOfTheLocale) {
    if (windows_leg()) GTEST_SKIP() << "the Windows console has its own test";
    const char* locale = "ru_RU.KOI8-R";
    // Only asks whether the locale is installed. The next line puts the test process back to C;
    // the child gets its locale through LC_ALL.
    if (std::setlocale(LC_ALL, locale) == nullptr) GTEST_SKIP() << locale << " is not installed";
    std::setlocale(LC_ALL, "C");
    Folder folder;
    RunOptions options;
    options.locale = locale;
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t-0:00:02.50"}, options);
    // the same summary as in UTF-8, its Russian letters in KOI8-R
    std::string expected = "\n\xF7\xC8\xCF\xC4\xCE\xCF\xCA \xC6\xC1\xCA\xCC '" + fixtures +
                           "/basic.ass'\n\xF7\xD9\xC8\xCF\xC4\xCE\xCF\xCA \xC6\xC1\xCA\xCC '" + (folder / "out.ass") +
                           "'\n\xF3\xC4\xD7\xC9\xCE\xD5\xD4\xD8 \xD7\xD2\xC5\xCD\xD1 \xCE\xC1 -0:00:02.50\n";
    EXPECT_EQ(outcome.console, expected);
}

TEST(ShiftTables, MoveEachEventByTheRuleAtItsStart) {
    struct Case {
        const char* option;
        const char* expected_file;
        const char* title;
    };
    // Both options read the same table and list the same two points, one 2 and one 6 seconds later
    // than before. Only the title and the output tell the modes apart, so both are compared.
    const Case cases[] = {
        {"-h", "basic.hard.ass", "Используемые сдвиги (жёсткие):\n"},
        {"-s", "basic.soft.ass", "Используемые сдвиги (плавные):\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", c.option + fixtures + "/table-a.txt"});
        EXPECT_EQ(outcome.console, "\nВходной файл '" + fixtures + "/basic.ass'\nВыходной файл '" + (folder / "out.ass") +
                                       "'\n" + c.title + "00: 0:01:00.00 - 0:01:02.00\n01: 0:02:00.00 - 0:02:06.00\n")
            << c.option;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << c.option;
        EXPECT_EQ(outcome.status, 0) << c.option;
    }
}

TEST(ShiftTables, ATableWithoutPointsRunsWithoutShift) {
    Folder folder;
    // Blank lines hold no points. The run then prints the ordinary summary with a zero shift
    // instead of a listing without rows.
    write_file(folder / "table.txt", "\r\n  \r\n");
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-s" + (folder / "table.txt")});
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:00.00"));
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.zero.ass"));
}

TEST(ShiftTables, ListFiftyPointsAndWarnOfTheRest) {
    Folder folder;
    std::string table;
    // The minutes rise from 00 to 59, because a table whose earlier times fall from one row to the
    // next is refused.
    for (int i = 0; i < 60; ++i) table += "0:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00.00 - 0:00:00.00\n";
    write_file(folder / "table.txt", table);
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-h" + (folder / "table.txt")});
    std::string listing;
    // Points are numbered from 00, so the fifty that are kept end at 49; the other ten appear only
    // in the warning.
    for (int i = 0; i < 50; ++i) {
        char row[40];
        std::snprintf(row, sizeof row, "%02d: 0:%02d:00.00 - 0:00:00.00\n", i, i);
        listing += row;
    }
    EXPECT_EQ(outcome.console, "\nВходной файл '" + fixtures + "/basic.ass'\nВыходной файл '" + (folder / "out.ass") +
                                   "'\nИспользуемые сдвиги (жёсткие):\n" + listing + "Предупреждение: в DIF-файле '" +
                                   (folder / "table.txt") + "' больше 50 строк, строки после 50-й не прочитаны\n");
    EXPECT_EQ(outcome.status, 0);
}

TEST(ShiftTables, ABadTableEndsTheRunBeforeAnyScriptIsOpened) {
    struct Case {
        const char* content;  // null: no such file
        const char* message;  // the table's name goes after its first part
        const char* rest;
    };
    const Case cases[] = {
        {nullptr, "Ошибка открытия DIF-файла '", "'\nПричина: нет такого файла или папки\n"},
        {"0:01:00.00 - 0:01:02.00\nsee the notes\n", "Ошибка в DIF-файле '",
         "', строка 2: нужен вид h:mm:ss.tt - h:mm:ss.tt\n"},
        {"0:02:00.00 - 0:02:06.00\n\n0:01:00.00 - 0:01:02.00\n", "Ошибка в DIF-файле '",
         "', строка 3: время \"было\" меньше, чем в строке выше\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        if (c.content) write_file(folder / "table.txt", c.content);
        // The input script is missing too. Were it opened before the table, the console would show
        // its error instead of the table's.
        Outcome outcome = run_vaxlim({folder / "missing.ass", folder / "out.ass", "-s" + (folder / "table.txt")});
        EXPECT_EQ(outcome.console, c.message + (folder / "table.txt") + c.rest);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_FALSE(exists(folder / "out.ass"));
    }
}

TEST(VideoShift, MovesEveryEventByTheRunningTimeOfTheFirstVideoStream) {
    struct Case {
        const char* sign;
        const char* file;
        const char* shown_shift;
        const char* first_event;  // the times of the first Dialogue line, at 0:00:01.00 to 0:00:03.50 before
        bool container;           // not AVI: read only where the build has a reader for it
    };
    // The 3336 ms of the third file are cut to 3.33 seconds, not rounded to 3.34, so the first
    // event goes from 1.00 to 4.33 and from 3.50 to 6.83.
    const Case cases[] = {
        {"+", "25fps.avi", "+0:00:01.00", "0:00:02.00,0:00:04.50", false},
        {"-", "25fps.avi", "-0:00:01.00", "0:00:00.00,0:00:02.50", false},
        {"+", "ntsc-100-frames.avi", "+0:00:03.33", "0:00:04.33,0:00:06.83", false},  // 3336 ms
        {"+", "audio-first.avi", "+0:00:01.00", "0:00:02.00,0:00:04.50", false},
        {"+", "50-frames-25fps.mkv", "+0:00:02.00", "0:00:03.00,0:00:05.50", true},
        {"+", "ntsc-100-frames.mp4", "+0:00:03.33", "0:00:04.33,0:00:06.83", true},
        {"+", "25-frames-25fps.webm", "+0:00:01.00", "0:00:02.00,0:00:04.50", true},
        {"+", "75-frames-25fps.ts", "+0:00:03.00", "0:00:04.00,0:00:06.50", true},
    };
    for (const Case& c : cases) {
        Folder folder;
        std::string video = fixtures + "/video/" + c.file;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f" + (c.sign + video)});
        if (windows_leg() && std::string(c.file) == "75-frames-25fps.ts") {
            EXPECT_EQ(outcome.console, "Ошибка открытия AVI-файла '" + video +
                                           "'\nПричина: это не видеофайл или система не знает его формата\n");
            continue;
        }
        // A build without a reader for other containers must say so and write nothing; that is an
        // expected result here, not a skipped case.
        if (c.container && !reads_containers()) {
            EXPECT_EQ(outcome.console, "Ошибка открытия AVI-файла '" + video + "'\nЭта сборка читает только AVI-файлы\n");
            EXPECT_FALSE(exists(folder / "out.ass"));
            continue;
        }
        EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", c.shown_shift)) << c.file;
        EXPECT_NE(read_file(folder / "out.ass").find(std::string("Dialogue: 0,") + c.first_event + ",Default,,0,0,0,,Привет"),
                  std::string::npos)
            << c.file;
        EXPECT_EQ(outcome.status, 0) << c.file;
    }
}

TEST(VideoShift, AFileThatIsNoVideoEndsTheRunBeforeAnyScriptIsOpened) {
    Folder folder;
    write_file(folder / "text.avi", "not a film at all");
    write_file(folder / "empty.avi", "");
    // a header that stops in the middle of the stream list
    write_file(folder / "cut.avi", read_file(fixtures + "/video/25fps.avi").substr(0, 150));
    // files that are not AVI at all go to the reader of other containers, where the build has one
    const std::string other = !reads_containers() ? "Эта сборка читает только AVI-файлы\n"
                              : windows_leg()     ? "Причина: это не видеофайл или система не знает его формата\n"
                                                  : "Причина: это не видеофайл\n";
    const std::string no_picture = "Причина: в видеофайле нет видеопотока\n";
    // The content decides, not the extension: text.avi and basic.ass get the same answer, which
    // depends on the build, while an empty file is called no video by every build.
    const std::pair<std::string, std::string> cases[] = {
        {folder / "missing.avi", "Причина: нет такого файла или папки\n"},
        {folder.path(), "Причина: это папка, а не файл\n"},
        {folder / "text.avi", other},
        {folder / "empty.avi", "Причина: это не видеофайл\n"},
        {folder / "cut.avi", "Причина: заголовки видеофайла повреждены или неполны\n"},
        {fixtures + "/video/audio-only.avi", no_picture},
        {fixtures + "/basic.ass", other},
        {fixtures + "/video/audio-only.mp4", reads_containers() ? no_picture : other},
    };
    for (const auto& [name, reason] : cases) {
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + name});
        EXPECT_EQ(outcome.console, "Ошибка открытия AVI-файла '" + name + "'\n" + reason);
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_FALSE(exists(folder / "out.ass")) << name;
    }
}

TEST(VideoShift, AFourGigabyteFilmIsProbedByItsHeaders) {
    Folder folder;
    write_file(folder / "film.avi", read_file(fixtures + "/video/ntsc-100-frames.avi"));
    // truncate lengthens the file with a hole that takes up almost no disk space. 4 << 30 is 2 to
    // the power 32, one more than an unsigned 32-bit size can hold; the LL keeps the shift itself
    // from overflowing an int.
    if (truncate((folder / "film.avi").c_str(), 4LL << 30) != 0) GTEST_SKIP() << "no room for a sparse 4 GB file";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + (folder / "film.avi")});
    // The shift must be that of the short film, so the length of the file may not enter into the
    // running time.
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:03.33"));
}

TEST(Utf16, ScriptsAreRetimedAndWrittenBackInTheirByteOrder) {
    for (const char* name : {"utf16le-crlf", "utf16be-lf"}) {
        Folder folder;
        std::string input = fixtures + "/" + name + ".ass";
        Outcome outcome = run_vaxlim({input, folder / "out.ass", "-t+0:00:02.00"});
        EXPECT_EQ(outcome.console, summary(input, folder / "out.ass", "+0:00:02.00")) << name;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(std::string(name) + ".plus2.ass")) << name;
    }
}

TEST(Utf16, ATableInUtf16IsRead) {
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-h" + fixtures + "/table-a-utf16le.txt"});
    // The fixture is the one for the same option with table-a.txt, so the encoding of the table
    // must make no difference.
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.hard.ass"));
    EXPECT_EQ(outcome.status, 0);
}

TEST(Utf16, MalformedTextEndsTheRunAndLeavesTheOutputAsItWas) {
    Folder folder;
    write_file(folder / "out.ass", "old");
    std::string input = fixtures + "/utf16le-odd-length.ass";
    Outcome outcome = run_vaxlim({input, folder / "out.ass"});
    // The summary comes first, so the bad text is found only while the script is being read. The
    // old output must survive even a failure that late.
    EXPECT_EQ(outcome.console, summary(input, folder / "out.ass", "+0:00:00.00") + "Ошибка в файле '" + input +
                                   "': неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");

    // Five bytes: the byte order mark, one whole unit for the character 0, and half of the next
    // unit. The literal is split because a hex escape takes in every hex digit that follows, and
    // the 0 would join \xFE. The length is given because of the NUL inside.
    write_file(folder / "table.txt", std::string("\xFF\xFE" "0\0:", 5));
    Outcome table = run_vaxlim({input, folder / "out.ass", "-s" + (folder / "table.txt")});
    EXPECT_EQ(table.console, "Ошибка в DIF-файле '" + (folder / "table.txt") +
                                 "': неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n");
}

// The array size is known at compile time and counts the closing NUL, so size - 1 keeps the NUL
// bytes inside the text, where a plain conversion from a pointer would stop at the first.
template <std::size_t size>
std::string with_nul_bytes(const char (&text)[size]) {
    return std::string(text, size - 1);
}

TEST(Faults, NulBytesAreKeptAndAnEndOfTextByteEndsTheInput) {
    Folder folder;
    // The event after the \x1A byte must not reach the output. The literal is split right after
    // that byte because the D of Dialogue is a hex digit and would become part of the escape.
    write_file(folder / "in.ass", with_nul_bytes("[Events]\nFormat: x\nDialogue: 0,0:00:01.00,0:00:02.00,A\0B\n\x1A"
                                                 "Dialogue: 0,0:00:05.00,0:00:06.00,lost\n"));
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(read_file(folder / "out.ass"),
              with_nul_bytes("[Events]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A\0B\r\n"));
}

TEST(Faults, AFiftyMegabyteLineIsRetimedWhole) {
    Folder folder;
    std::string drawing(50 * 1024 * 1024, '7');
    write_file(folder / "in.ass", "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:01.00,0:00:02.00,A,,{\\p1}" + drawing + "\r\n");
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"});
    EXPECT_EQ(outcome.status, 0);
    // Compared with == inside EXPECT_TRUE so that a failure does not print two texts of fifty
    // megabytes.
    EXPECT_TRUE(read_file(folder / "out.ass") ==
                "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:02.00,0:00:03.00,A,,{\\p1}" + drawing + "\r\n");
}

TEST(Faults, AMillionEventsAreAllMoved) {
    Folder folder;
    std::string script = "[Events]\nFormat: x\n";
    const int events = 1000000;
    for (int i = 0; i < events; ++i) script += "Dialogue: 0,0:00:01.00,0:00:02.00,A\n";
    write_file(folder / "in.ass", script);
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+1:00:00.00"});
    EXPECT_EQ(outcome.status, 0);
    std::string output = read_file(folder / "out.ass");
    const std::string moved = "Dialogue: 0,1:00:01.00,1:00:02.00,A\r\n";
    // The size and the count work together: a million separate copies of the moved line plus the
    // header's length leave no room for anything lost or added.
    EXPECT_EQ(output.size(), std::string("[Events]\r\nFormat: x\r\n").size() + events * moved.size());
    std::size_t count = 0;
    for (std::size_t at = output.find(moved); at != std::string::npos; at = output.find(moved, at + moved.size())) ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(events));
}

TEST(Faults, ARunKilledMidPassLeavesTheOldOutputAndDoesNotHinderTheNext) {
    if (windows_leg()) GTEST_SKIP() << "Wine reads no FIFO";
    Folder folder;
    write_file(folder / "out.ass", "old");
    ASSERT_EQ(mkfifo((folder / "in.ass").c_str(), 0600), 0);
    // The child is started by hand because run_vaxlim returns only after the program has ended,
    // and this one has to be killed while it runs.
    pid_t child = fork();
    if (child == 0) {
        setsid();
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        execl(VAXLIM_BINARY, VAXLIM_BINARY, (folder / "in.ass").c_str(), (folder / "out.ass").c_str(), "-t+0:00:01.00",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Half a script, then the program waits for more and is killed while it waits.
    int pipe_end = open((folder / "in.ass").c_str(), O_WRONLY);
    std::string half = "[Events]\nFormat: x\n";
    // About 720 KB, far more than a pipe holds by default on Linux, so the write below returns
    // only after the program has read most of it and is well into its pass.
    for (int i = 0; i < 20000; ++i) half += "Dialogue: 0,0:00:01.00,0:00:02.00,A\n";
    ASSERT_EQ(write(pipe_end, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    // Gives the program time to take the rest out of the pipe and block in its next read.
    usleep(200000);
    // The kill has to come before the pipe is closed: closing it first would look like the end of
    // the script, and the program could finish normally and replace the output.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_end);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read_file(folder / "out.ass"), "old");

    // A new input name, since in.ass is still the FIFO. The folder keeps whatever the killed run
    // left there, and the next run has to succeed in spite of it.
    write_file(folder / "in2.ass", fixture("basic.ass"));
    EXPECT_EQ(run_vaxlim({folder / "in2.ass", folder / "out.ass", "-t+0:00:05.00"}).status, 0);
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
}

TEST(Windows, ARedirectedConsoleGetsTheOemCodePage) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t-0:00:02.50"});
    // the summary in CP866 with CR LF, as a Russian Windows writes it to a file or a pipe
    std::string expected = "\r\n\x82\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab '" + fixtures +
                           "/basic.ass'\r\n\x82\xeb\xe5\xae\xa4\xad\xae\xa9 \xe4\xa0\xa9\xab '" + (folder / "out.ass") +
                           "'\r\n\x91\xa4\xa2\xa8\xad\xe3\xe2\xec \xa2\xe0\xa5\xac\xef \xad\xa0 -0:00:02.50\r\n";
    // Compares the raw bytes, because console has already been converted to UTF-8 and stripped of
    // its CR.
    EXPECT_EQ(outcome.bytes, expected);
}

TEST(Windows, BothBuildsWriteTheSameBytesForTheCorpus) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    std::vector<std::string> names = corpus_names();
    if (names.empty()) GTEST_SKIP() << "no corpus folder at " CORPUS_FOLDER;
    for (const std::string& name : names) {
        Folder folder;
        std::string path = std::string(CORPUS_FOLDER) + "/" + name;
        run_vaxlim({path, folder / "windows.out", "-t+0:00:02.00"});
        // The Linux build is started by hand, since run_vaxlim would choose Wine as long as the
        // Windows leg is on.
        pid_t child = fork();
        if (child == 0) {
            int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDOUT_FILENO);
            execl(VAXLIM_BINARY, VAXLIM_BINARY, path.c_str(), (folder / "linux.out").c_str(), "-t+0:00:02.00",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        waitpid(child, nullptr, 0);
        EXPECT_TRUE(read_file(folder / "windows.out") == read_file(folder / "linux.out")) << name;
        // read_file gives an empty string for a missing file, so two failed runs would compare as
        // equal without this check.
        EXPECT_FALSE(read_file(folder / "linux.out").empty()) << name;
    }
}

TEST(ScriptFiles, NamesInAnyScriptWork) {
    Folder folder;
    const std::string input = folder / "Субтитры 字幕.ass";
    const std::string output = folder / "Сдвинутые 字幕.ass";
    write_file(input, fixture("basic.ass"));
    // Wine hands the program a UTF-8 command line as UTF-16 only in a UTF-8 locale.
    RunOptions options;
    options.wine_locale = "C.UTF-8";
    Outcome outcome = run_vaxlim({input, output, "-t+0:00:05.00"}, options);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(read_file(output), fixture("basic.plus5.ass"));
    // The Windows console text is decoded as CP866, which has no Chinese characters, so the names
    // are compared on the console only under Linux.
    if (!windows_leg()) {
        EXPECT_EQ(outcome.console, summary(input, output, "+0:00:05.00"));
    }
}
