/*
 * Checks what a stop does to a run by letting it happen in a forked child and reading the child's
 * wait status in the parent. Each test makes a temporary file, has the child watch it and raise
 * signals at a chosen point, then looks at how the child ended and which files remain.
 */
#include "bytes/interruption.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

struct Names {
    std::string temporary;
    std::string target;
};

Names fresh_names() {
    // An array rather than a pointer to a literal, because mkdtemp writes the final name over the
    // X's.
    char folder[] = "/tmp/vaxlim-interruption-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    std::string base = folder;
    std::FILE* file = std::fopen((base + "/temporary").c_str(), "w");
    EXPECT_NE(file, nullptr);
    std::fclose(file);
    return Names{base + "/temporary", base + "/target"};
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// How a child that watches the temporary file and is stopped where `steps` says ends.
int status_of_child(const Names& names, void (*steps)(const Names&)) {
    // A stop ends the whole process, and a commit may leave signals ignored for good; in a child
    // neither touches the test program.
    pid_t child = fork();
    if (child == 0) {
        delete_on_interruption(names.temporary);
        steps(names);
        // Reached when no stop ended the child, so status 0 means that the run went on. _exit
        // skips the exit handlers and stream flushing inherited from the test program.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

void clean(const Names& names) {
    std::remove(names.temporary.c_str());
    std::remove(names.target.c_str());
    // rmdir takes an empty folder only, so both files go first; removing one that is not there
    // just fails.
    rmdir(names.temporary.substr(0, names.temporary.rfind('/')).c_str());
}

}  // namespace

TEST(Interruption, AStopRemovesTheTemporaryFileAndEndsTheRun) {
    Names names = fresh_names();
    int status = status_of_child(names, [](const Names&) { raise(SIGTERM); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(exists(names.temporary));
    clean(names);
}

TEST(Interruption, AStopDuringTheRenameWaitsAndIsIgnoredOnceItIsDone) {
    Names names = fresh_names();
    int status = status_of_child(names, [](const Names& n) {
        hold_interruptions();
        raise(SIGTERM);
        // The second signal finds the handler set again by the first, and waits as well.
        raise(SIGINT);
        if (std::rename(n.temporary.c_str(), n.target.c_str()) != 0) _exit(2);
        // Let go before the release, because a stop that waited may act inside
        // release_interruptions.
        forget_on_interruption();
        release_interruptions(true);
        raise(SIGHUP);  // after the commit: the run goes on to report it
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(exists(names.target));
    clean(names);
}

TEST(Interruption, InARunThatGoesOnAStopDuringTheRenameEndsItOnceTheFileIsCommitted) {
    Names names = fresh_names();
    int status = status_of_child(names, [](const Names& n) {
        // Makes the same committed release act on the waiting SIGTERM instead of ignoring it.
        keep_stops_after_commits();
        hold_interruptions();
        raise(SIGTERM);
        if (std::rename(n.temporary.c_str(), n.target.c_str()) != 0) _exit(2);
        forget_on_interruption();
        release_interruptions(true);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(exists(names.target));
    EXPECT_FALSE(exists(names.temporary));
    clean(names);
}

TEST(Interruption, AStopDuringARenameThatFailedEndsTheRunOnceItIsOver) {
    Names names = fresh_names();
    int status = status_of_child(names, [](const Names&) {
        hold_interruptions();
        raise(SIGTERM);
        release_interruptions(false);
        // Status 3 would show that the release returned without ending the run.
        _exit(3);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(exists(names.temporary));
    clean(names);
}
