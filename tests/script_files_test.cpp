// Opening, writing and replacing the script files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

// Runs the program on files in a fresh folder and judges it from outside, by its console text,
// exit status and the files left behind. The first tests take inputs and outputs that cannot be
// opened or written. The later ones follow a successful write through devices, links, permissions
// and non-Latin names. Where a refusal is expected, an output that existed must keep its old bytes
// and one that did not must not appear.
TEST(ScriptFiles, ReportTheFileThatCannotBeOpened) {
    Folder folder;
    Outcome missing = run_vaxlim({folder / "missing.ass", folder / "out.ass"});
    EXPECT_EQ(missing.console, cannot_read(folder / "missing.ass", because_missing));
    EXPECT_EQ(missing.status, exit_error);
    EXPECT_FALSE(exists(folder / "out.ass"));

    // a folder is an input of its own kind: one without subtitle files is refused, and nothing is made
    Outcome directory = run_vaxlim({folder.path(), folder / "out.ass"});
    EXPECT_EQ(directory.console, no_subtitle_files(folder.path()));
    EXPECT_EQ(directory.status, exit_error);
    EXPECT_FALSE(exists(folder / "out.ass"));

    // The input is fine here and the output's parent folder is absent, so the same reason as for a
    // missing input must come in the message about writing. No summary is expected before it.
    Outcome no_folder = run_vaxlim({fixtures + "/basic.ass", folder / "no/such/out.ass"});
    EXPECT_EQ(no_folder.console, cannot_write(folder / "no/such/out.ass", because_missing));
    EXPECT_EQ(no_folder.status, exit_error);

    Outcome into_folder = run_vaxlim({fixtures + "/basic.ass", folder.path()});
    EXPECT_EQ(into_folder.console, cannot_write(folder.path(), because_folder));
    EXPECT_EQ(into_folder.status, exit_error);
}

// Opening /dev/full succeeds and only the writes fail, with the error of a full disk. That is why
// the summary is expected first and the failure after it, unlike an output refused at opening.
TEST(ScriptFiles, AWriteErrorIsReportedAndFails) {
    if (windows_leg()) GTEST_SKIP() << "/dev/full is a Linux device";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", "/dev/full", "-t+0:00:05.00"});
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", "/dev/full", "+0:00:05.00") +
                                   write_failed("/dev/full", because_disk_full));
    EXPECT_EQ(outcome.status, exit_error);
}

TEST(ScriptFiles, ADeviceIsWrittenDirectly) {
    const std::string device = windows_leg() ? "NUL" : "/dev/null";
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", device});
    EXPECT_EQ(outcome.status, exit_finished);
    // No option is given, so the summary must show a zero shift.
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", device, "+0:00:00.00"));
}

TEST(ScriptFiles, TheSameFileAsInputAndOutputIsRetimedInPlace) {
    struct Case {
        const char* name;
        const char* output;  // how the output names the input file "in.ass"
        // Shell command that makes the second name inside the folder; empty when none is needed.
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
        // The names in the cases are relative, so the program has to run inside the folder.
        options.folder = folder.path();
        Outcome outcome = run_vaxlim({"in.ass", c.output, "-t+0:00:05.00"}, options);
        EXPECT_EQ(outcome.status, exit_finished) << c.name;
        EXPECT_EQ(read_file(folder / c.output), fixture("basic.plus5.ass")) << c.name;
    }
}

TEST(ScriptFiles, ASymbolicLinkOutputReplacesTheFileItPointsTo) {
    if (windows_leg()) GTEST_SKIP() << "Wine does not show Unix links";
    Folder folder;
    write_file(folder / "target.ass", "old");
    // The link's target is relative and resolves against the folder holding the link, wherever the
    // test runs.
    ASSERT_EQ(symlink("target.ass", (folder / "link.ass").c_str()), 0);
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "link.ass", "-t+0:00:05.00"});
    EXPECT_EQ(outcome.status, exit_finished);
    struct stat info;
    // lstat describes the link itself; stat would follow it and report a regular file even with
    // the link intact.
    ASSERT_EQ(lstat((folder / "link.ass").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(read_file(folder / "target.ass"), fixture("basic.plus5.ass"));
}

TEST(ScriptFiles, AnExistingOutputKeepsItsPermissionsAndNoTemporaryFileStays) {
    Folder folder;
    write_file(folder / "out.ass", "old");
    // 0640 differs from both the 0600 of a private temporary file and the common default 0644, so
    // a mode that was not carried over would show.
    chmod((folder / "out.ass").c_str(), 0640);
    ASSERT_EQ(run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t+0:00:05.00"}).status, exit_finished);
    struct stat info;
    ASSERT_EQ(stat((folder / "out.ass").c_str(), &info), 0);
    if (!windows_leg()) {
        // The mask drops the file type bits: 0100640 & 07777 is 0640.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    // -A lists names that start with a dot, as the temporary file's does; a plain ls would hide a
    // leftover.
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
    // Writing the bytes into a new file does not carry over the execute permission.
    chmod((folder / "vaxlim").c_str(), 0755);
    // Done after the files are in place, since 0555 stops the owner from adding more. For root
    // 0755 is enough: nobody may enter and read, but not create files.
    chmod(folder.path().c_str(), as_nobody ? 0755 : 0555);
    RunOptions options;
    options.folder = "/";
    options.as_nobody = as_nobody;
    options.binary = folder / "vaxlim";
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass"}, options);
    // Removing entries needs write permission on the folder, so it is given back before the folder
    // is cleaned up.
    chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(outcome.console, cannot_write(folder / "out.ass", because_forbidden));
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");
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
    EXPECT_EQ(outcome.status, exit_finished);
    EXPECT_EQ(read_file(output), fixture("basic.plus5.ass"));
    if (!windows_leg()) {
        EXPECT_EQ(outcome.console, summary(input, output, "+0:00:05.00"));
    }
}
