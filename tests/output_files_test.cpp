// What happens to the output file: when it is refused, how its temporary file is named and
// flushed, and runs that meet a limit of the machine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

const std::string basic = fixtures + "/basic.ass";

// A script of `events` copies of one event: a file of some size.
std::string many_events(int events) {
    std::string script = "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n";
    for (int i = 0; i < events; ++i) script += "Dialogue: 0,0:00:01.00,0:00:02.00,Default,A line of text\r\n";
    return script;
}

}  // namespace

TEST(OutputFiles, AnOutputWithoutWriteBitsIsRefusedAsReadOnlyAndStaysAsItWas) {
    struct Case {
        mode_t mode;
        bool other_owner;  // the file belongs to another user (only root can give it away)
        bool refused;
    };
    // The mode bits decide, whoever runs it: root, whom they do not stop, is refused too.
    std::vector<Case> cases = {{0444, false, true}};
    if (!windows_leg()) {
        cases.insert(cases.end(), {{0400, false, true}, {0555, false, true}, {0200, false, false}, {0664, false, false}});
        if (geteuid() == 0) cases.insert(cases.end(), {{0444, true, true}, {0644, true, false}});
    }
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "out.ass", "old");
        chmod((folder / "out.ass").c_str(), c.mode);
        if (c.other_owner) {
            ASSERT_EQ(chown((folder / "out.ass").c_str(), 65534, 65534), 0);
        }
        Outcome outcome = run_vaxlim({basic, folder / "out.ass", "-t+0:00:05.00"});
        std::string what = std::to_string(c.mode) + (c.other_owner ? " of another user" : "");
        if (c.refused) {
            EXPECT_EQ(outcome.console, cannot_write(folder / "out.ass", because_read_only)) << what;
            EXPECT_EQ(outcome.status, exit_error) << what;
            EXPECT_EQ(read_file(folder / "out.ass"), "old") << what;
        } else {
            EXPECT_EQ(outcome.status, exit_finished) << what;
            EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass")) << what;
        }
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.ass"}) << what;
    }
}

TEST(OutputFiles, EveryNameTheSystemTakesIsWrittenAndALongerOneIsRefusedWithItsReason) {
    Folder folder;
    // The temporary name beside the output is longer than the output's own.
    for (std::size_t length : {std::size_t{200}, std::size_t{240}, std::size_t{241}, std::size_t{250}, std::size_t{255}}) {
        const std::string name = std::string(length - 4, 'n') + ".ass";
        write_file(folder / name, "[Events]\n");  // replaced as well as made
        for (int round = 0; round < 2; ++round) {
            Outcome outcome = run_vaxlim({basic, folder / name, "-t+0:00:05.00"});
            EXPECT_EQ(outcome.status, exit_finished) << length;
            EXPECT_EQ(read_file(folder / name), fixture("basic.plus5.ass")) << length;
            EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{name}) << length;
        }
        unlink((folder / name).c_str());
    }
    if (windows_leg()) return;
    const std::string too_long = std::string(252, 'n') + ".ass";
    Outcome refused = run_vaxlim({basic, folder / too_long});
    EXPECT_EQ(refused.console, cannot_write(folder / too_long, "Причина: File name too long\n"));
    EXPECT_EQ(refused.status, exit_error);
    EXPECT_TRUE(names_in(folder.path()).empty());
}

// ulimit -f: the write past the limit fails as on a full disk, and nothing is left of it.
TEST(OutputFiles, AFileSizeLimitIsAFullDisk) {
    if (windows_leg()) GTEST_SKIP() << "a limit of the Linux process";
    Folder folder;
    write_file(folder / "in.ass", many_events(10000));
    write_file(folder / "out.ass", "old");
    RunOptions limited;
    limited.file_size_limit = 64 * 1024;
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:05.00"}, limited);
    EXPECT_EQ(outcome.console, summary(folder / "in.ass", folder / "out.ass", "+0:00:05.00") +
                                   write_failed(folder / "out.ass", because_disk_full));
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"in.ass", "out.ass"}));
}

TEST(OutputFiles, ALineLongerThanSixtyFourMebibytesIsRefusedAndTheOldOutputStays) {
    Folder folder;
    // One byte past the limit, the line end counted.
    std::string start = "Dialogue: 0,0:00:01.00,0:00:02.00,A,,{\\p1}";
    std::string line = start + std::string(64 * 1024 * 1024 - start.size() - 1, '7') + "\r\n";
    write_file(folder / "in.ass", "[Events]\r\nFormat: x\r\n" + line);
    write_file(folder / "out.ass", "old");
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"});
    EXPECT_EQ(outcome.console, summary(folder / "in.ass", folder / "out.ass", "+0:00:01.00") +
                                   read_failed(folder / "in.ass", because_line_too_long));
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"in.ass", "out.ass"}));
    // A table with such a line, as well.
    write_file(folder / "table.txt", "0:00:01.00 - 0:00:02.00\n" + line);
    Outcome table = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-h" + (folder / "table.txt")});
    EXPECT_EQ(table.console, read_failed(folder / "table.txt", because_line_too_long));
    EXPECT_EQ(table.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
    unlink((folder / "table.txt").c_str());
    // A check of the mapping is refused as well, rather than made of the events before the line.
    Outcome check = run_vaxlim({folder / "in.ass", "-a" + fixtures + "/basic.srt"});
    EXPECT_EQ(check.console, read_failed(folder / "in.ass", because_line_too_long));
    EXPECT_EQ(check.status, exit_error);
}

// ulimit -v: a long line whose times are rebuilt needs more than the process may have.
TEST(OutputFiles, MemoryTheMachineDoesNotGiveEndsTheRunWithItsReason) {
    if (windows_leg()) GTEST_SKIP() << "a limit of the Linux process";
    if (VAXLIM_UNDER_SANITIZERS) GTEST_SKIP() << "the sanitizers reserve more than the limit";
    Folder folder;
    // Times of the short form come out in the long one: the line is rebuilt beside the one read.
    write_file(folder / "in.ass",
               "[Events]\r\nFormat: x\r\nDialogue: 0,0:0:1.0,0:0:2.0,A,,{\\p1}" + std::string(40 * 1024 * 1024, '7') + "\r\n");
    write_file(folder / "out.ass", "old");
    RunOptions limited;
    limited.memory_limit = 96 * 1024 * 1024;
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"}, limited);
    EXPECT_EQ(outcome.console, summary(folder / "in.ass", folder / "out.ass", "+0:00:01.00") + out_of_memory);
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"in.ass", "out.ass"}));
}

// The new file is on the device before it takes the name, and the folder's new entry after.
TEST(OutputFiles, TheNewFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
    if (windows_leg()) GTEST_SKIP() << "traced on Linux";
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "needs strace";
    if (VAXLIM_UNDER_SANITIZERS) GTEST_SKIP() << "the leak check does not run under a tracer";
    Folder folder;
    write_file(folder / "out.ass", "old");
    RunOptions traced;
    traced.binary = "/usr/bin/strace";
    traced.linux_build = true;
    Outcome outcome = run_vaxlim({"-f", "-qq", "-o", folder / "trace", "-e", "trace=openat,fsync,fdatasync,rename,renameat,renameat2",
                                  VAXLIM_BINARY, basic, folder / "out.ass"},
                                 traced);
    if (outcome.status != exit_finished && !exists(folder / "trace")) GTEST_SKIP() << "strace cannot trace here";
    ASSERT_EQ(outcome.status, exit_finished);
    std::string trace = read_file(folder / "trace");
    // openat(AT_FDCWD, "/.../.out.ass.vaxlim-Ab12Cd", O_RDWR|O_CREAT|O_EXCL, 0600) = 4
    std::size_t temporary = trace.find(".out.ass.vaxlim-");
    ASSERT_NE(temporary, std::string::npos) << trace;
    std::size_t opened = trace.find(") = ", temporary);
    std::string descriptor = trace.substr(opened + 4, trace.find('\n', opened) - opened - 4);
    std::size_t flushed = trace.find("fsync(" + descriptor + ")", opened);
    std::size_t renamed = trace.find("rename", opened);
    std::size_t folder_opened = trace.find("\"" + folder.path() + "\", O_RDONLY|O_CLOEXEC|O_DIRECTORY", renamed);
    ASSERT_NE(renamed, std::string::npos) << trace;
    EXPECT_LT(flushed, renamed) << trace;
    ASSERT_NE(folder_opened, std::string::npos) << trace;
    std::size_t folder_at = trace.find(") = ", folder_opened);
    std::string folder_descriptor = trace.substr(folder_at + 4, trace.find('\n', folder_at) - folder_at - 4);
    EXPECT_NE(trace.find("fsync(" + folder_descriptor + ")", folder_at), std::string::npos) << trace;
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.zero.ass"));
}
