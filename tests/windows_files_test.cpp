// Files on Windows as its users name them, the reason given for each failure, and runs
// stopped from outside.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// Runs the program on paths and files that the system makes difficult: missing, forbidden,
// read-only, held open, very long or cut off by a signal. Each test works in a Folder of its own
// and checks the exit status together with the console text or the files left behind. Listing the
// folder afterwards shows whether a temporary file remained. windows_leg() picks the cases that
// make sense under Wine or on Linux, since the two differ in what they refuse.
const std::string first_event_plus_one = "Dialogue: 0,0:00:02.00,0:00:04.50,Default,,0,0,0,,Привет";

}  // namespace

TEST(Reasons, EachFailureSaysWhyInALineOfItsOwn) {
    Folder folder;
    write_file(folder / "text.mkv", "[Script Info]\nTitle: not a film\n");
    // A folder with the name of a text file, so that only opening it can tell that it is no table.
    ASSERT_EQ(mkdir((folder / "folder.txt").c_str(), 0755), 0);
    const std::string basic = fixtures + "/basic.ass";
    struct Case {
        std::vector<std::string> arguments;
        std::string console;
        // /dev/full is a Linux device that can be opened but refuses every write for lack of
        // space. The failure therefore comes after the summary, unlike the other cases, which end
        // before it.
        bool linux_only;
    };
    const Case cases[] = {
        {{basic, folder / "out.ass", "-s" + (folder / "none.txt")},
         cannot_open_table(folder / "none.txt", because_missing), false},
        {{basic, folder / "out.ass", "-h" + (folder / "folder.txt")},
         cannot_open_table(folder / "folder.txt", because_folder), false},
        {{basic, folder / "out.ass", "-f+" + (folder / "none.mkv")},
         cannot_open_video(folder / "none.mkv", because_missing), false},
        {{basic, "/dev/full", "-t+0:00:01.00"},
         summary(basic, "/dev/full", "+0:00:01.00") + write_failed("/dev/full", because_disk_full), true},
    };
    for (const Case& c : cases) {
        if (c.linux_only && windows_leg()) continue;
        Outcome outcome = run_vaxlim(c.arguments);
        EXPECT_EQ(outcome.console, c.console) << c.arguments[2];
        EXPECT_EQ(outcome.status, 1) << c.arguments[2];
    }
    if (!reads_containers()) return;
    const std::pair<std::string, std::string> videos[] = {
        {fixtures + "/video/audio-only.mp4", because_no_video_stream},
        // Media Foundation tells only that it has no reader for the file
        {folder / "text.mkv", windows_leg() ? because_unknown_video : because_not_video},
    };
    for (const auto& [name, reason] : videos) {
        Outcome outcome = run_vaxlim({basic, folder / "out.ass", "-f+" + name});
        EXPECT_EQ(outcome.console, cannot_open_video(name, reason));
        EXPECT_EQ(outcome.status, 1) << name;
    }
    // The two names are text.mkv and folder.txt from the setup, so no failed run left an output or
    // a temporary file.
    EXPECT_EQ(names_in(folder.path()).size(), 2u);
}

TEST(Reasons, AScriptThatMayNotBeReadSaysSo) {
    if (windows_leg()) GTEST_SKIP() << "Wine runs as the owner of its prefix";
    Folder folder;
    // Root may read anything, so the program runs as nobody, from a copy nobody may run.
    bool as_nobody = geteuid() == 0;
    write_file(folder / "in.ass", fixture("basic.ass"));
    // Mode 0 shuts out an ordinary owner. Root would pass even that, so for root the file stays
    // root's own at 0600 and the program runs as another user.
    chmod((folder / "in.ass").c_str(), as_nobody ? 0600 : 0);
    write_file(folder / "vaxlim", read_file(VAXLIM_BINARY));
    chmod((folder / "vaxlim").c_str(), 0755);
    // Anyone may enter and write here, which leaves the script's own mode as the only cause of a
    // refusal.
    chmod(folder.path().c_str(), 0777);
    RunOptions options;
    options.folder = "/";
    options.as_nobody = as_nobody;
    options.binary = folder / "vaxlim";
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass"}, options);
    EXPECT_EQ(outcome.console, cannot_read(folder / "in.ass", because_forbidden));
    EXPECT_EQ(outcome.status, 1);
}

TEST(WindowsFiles, AVideoNamedInAnyScriptIsRead) {
    Folder folder;
    // Two writing systems and a space in one name, which must reach the program unchanged for the
    // video to be found.
    const std::string video = folder / "映画 фильм.avi";
    write_file(video, fixture("video/25fps.avi"));
    RunOptions options;
    options.wine_locale = "C.UTF-8";  // Wine hands a UTF-8 command line over as UTF-16 only then
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f+" + video}, options);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(read_file(folder / "out.ass").find(first_event_plus_one), std::string::npos);
}

TEST(WindowsFiles, AnOutputDeepInLongFolderNamesIsWrittenAndReplaced) {
    Folder folder;
    std::string path = folder.path();
    // Each round adds 61 characters, a slash and a 60-letter name, until the path passes the
    // classic Windows limit of 260. The single names stay short enough for the file system, and
    // mkdir makes one level at a time.
    while (path.size() < 300) {
        path += "/" + std::string(60, 'd');
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    const std::string output = path + "/out.ass";
    // Both runs start from basic.ass, so the second must leave a shift of five seconds, not seven.
    for (const char* shift : {"-t+0:00:02.00", "-t+0:00:05.00"}) {  // a new output, then one that is there
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", output, shift});
        EXPECT_EQ(outcome.status, 0) << shift;
    }
    EXPECT_EQ(read_file(output), fixture("basic.plus5.ass"));
    EXPECT_EQ(names_in(path), std::vector<std::string>{"out.ass"});
}

TEST(WindowsFiles, ADriveRelativeOutputLandsInTheDrivesCurrentFolder) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    Folder folder;
    RunOptions options;
    options.folder = folder.path();  // Wine's drive Z: is /, its current folder this one
    // Without a slash after the colon the name is relative to the current folder of drive Z:, not
    // to its root.
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", "Z:out.ass", "-t+0:00:05.00"}, options);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ass"});
}

TEST(WindowsFiles, AnOutputHeldOpenByAnotherProgramIsFoundBeforeThePass) {
    if (!windows_leg()) GTEST_SKIP() << "for the Windows build";
    Folder folder;
    write_file(folder / "out.ass", "old");
    std::string exe = windows_exe();
    const std::string holder = exe.substr(0, exe.rfind('/')) + "/hold_file.exe";
    // One pipe brings word that the file is held, the other tells the holder when to stop.
    int to_holder[2], from_holder[2];
    ASSERT_EQ(pipe(to_holder), 0);
    ASSERT_EQ(pipe(from_holder), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(to_holder[0], STDIN_FILENO);
        dup2(from_holder[1], STDOUT_FILENO);
        // A pipe reports its end only when every copy of its writing end is closed. If the child
        // kept this one, the parent's close would not reach the holder.
        close(to_holder[1]);
        close(from_holder[0]);
        exec_in_child({wine_program, holder, folder / "out.ass"}, wine_environment("C.UTF-8"));
    }
    close(to_holder[0]);
    // With this copy closed, a holder that dies early makes the read below return instead of
    // waiting forever.
    close(from_holder[1]);
    // Four bytes for the word and a zero to end the string.
    char said[5] = {};
    // Waits until the file is really held; a run started sooner could find it free.
    ASSERT_EQ(read(from_holder[0], said, 4), 4);
    ASSERT_EQ(std::string(said), "held");
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t+0:00:05.00"});
    // This must come before waitpid, or parent and holder would wait for each other.
    close(to_holder[1]);  // the holder lets go
    waitpid(child, nullptr, 0);
    close(from_holder[0]);
    EXPECT_EQ(outcome.console, cannot_write(folder / "out.ass", because_held_open));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ass"});
}

// The program reads half a script from a FIFO and is stopped while it waits for more.
TEST(Interruptions, ARunStoppedMidPassRemovesItsTemporaryFileAndKeepsTheOldOutput) {
    if (windows_leg()) GTEST_SKIP() << "Wine reads no FIFO";
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        Folder folder;
        write_file(folder / "out.ass", "old");
        ASSERT_EQ(mkfifo((folder / "in.ass").c_str(), 0600), 0);
        pid_t child = fork();
        if (child == 0) {
            setsid();
            int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            execl(VAXLIM_BINARY, VAXLIM_BINARY, (folder / "in.ass").c_str(), (folder / "out.ass").c_str(),
                  "-t+0:00:01.00", static_cast<char*>(nullptr));
            // Reached only if the program could not be started. _exit leaves without running the
            // test program's own cleanup in the child, and the check for a signal then fails.
            _exit(127);
        }
        // Opening a FIFO for writing waits until the program has opened it for reading.
        int pipe_end = open((folder / "in.ass").c_str(), O_WRONLY);
        std::string half = "[Events]\nFormat: x\n";
        for (int i = 0; i < 200000; ++i) half += "Dialogue: 0,0:00:01.00,0:00:02.00,A\n";
        // About 7.2 MB, far more than a pipe holds, so the write returns only once the program has
        // taken nearly all of it. The pipe stays open until the program is gone, because closing
        // it would end the script and let the pass finish.
        ASSERT_EQ(write(pipe_end, half.data(), half.size()), static_cast<ssize_t>(half.size()));
        // the temporary file is there, and has more than a block in it
        bool temporary_seen = false;
        for (int wait = 0; wait < 200 && !temporary_seen; ++wait) {
            // The third name beside in.ass and out.ass is the temporary file. It is awaited for
            // about two seconds at most.
            temporary_seen = names_in(folder.path()).size() == 3;
            if (!temporary_seen) usleep(10000);
        }
        usleep(100000);
        kill(child, signal_number);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipe_end);
        EXPECT_TRUE(temporary_seen) << signal_number;
        // The program must die of the signal itself, not exit with a status of its own after
        // cleaning up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
        EXPECT_EQ(read_file(folder / "out.ass"), "old") << signal_number;
        std::vector<std::string> names = names_in(folder.path());
        // A folder lists its names in no fixed order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"in.ass", "out.ass"})) << signal_number;
    }
}
