// Standard output carries the summary, or the subtitles where the output is '-';
// standard error the warnings and the errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// basic.srt 1.5 seconds later, each cue's separator as it was.
std::string basic_srt_plus_1_5() {
    // The times carry over the minute: 00:00:59,990 and 1.5 seconds make 00:01:01,490. Cue 2 keeps
    // the coordinates after its times, and the cues stay in file order though cue 3 ends after cue
    // 4 starts.
    return "1\n00:00:02,500 --> 00:00:05,000\nПривет, мир\n\n"
           "2\n00:01:01,490 --> 00:01:02,000  X1:100 X2:200 Y1:10 Y2:50\n<i>Second</i>\n\n"
           "3\n00:01:31.750 --> 00:02:31.500\nDotted\ntwo lines\n\n"
           "4\n00:02:11,500 --> 00:02:13,845\nLast\n";
}

}  // namespace

TEST(Streams, TheSummaryGoesToStandardOutputAndProblemsToStandardError) {
    Folder folder;
    const std::string basic = fixtures + "/basic.ass";
    // the first two events start at 1 and 2 seconds, and stop at zero
    Outcome warned = run_vaxlim({basic, folder / "out.ass", "-t-0:00:02.50"});
    EXPECT_EQ(warned.output, summary(basic, folder / "out.ass", "-0:00:02.50"));
    // Starts of 1 and 2 seconds less 2.5 come to -1.5 and -0.5, so two events are held at zero.
    // The second number counts those whose end falls below zero as well, here none.
    EXPECT_EQ(warned.errors, events_stopped(2, 0));
    // Events held at zero leave the run a finished one; only the warning tells of them.
    EXPECT_EQ(warned.status, exit_finished);

    Outcome failed = run_vaxlim({folder / "missing.ass", folder / "out2.ass"});
    EXPECT_EQ(failed.output, "");
    EXPECT_EQ(failed.errors, cannot_read(folder / "missing.ass", because_missing));
    EXPECT_EQ(failed.status, exit_error);

    // The input can be read, so the option alone is what stops this run.
    Outcome refused = run_vaxlim({basic, folder / "out2.ass", "-x"});
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, unknown_option("-x"));
}

TEST(Streams, StandardInAndOutCarryOnlySubtitleBytesAndTheSummaryGoesToStandardError) {
    Folder folder;
    write_file(folder / "in.srt", fixture("basic.srt"));
    RunOptions piped;
    piped.standard_input = folder / "in.srt";
    struct Case {
        std::string input;
        std::string output;
    };
    // the devices' names mean the same streams
    const Case cases[] = {{"-", "-"}, {"/dev/stdin", "/dev/stdout"}, {"-", "/dev/stdout"}, {"/dev/stdin", "-"}};
    for (const Case& c : cases) {
        // The shift is given in its short form, in seconds; the summary spells it out, to the
        // millisecond because the input is SubRip.
        Outcome outcome = run_vaxlim({c.input, c.output, "-t+1.5"}, piped);
        EXPECT_TRUE(outcome.bytes == basic_srt_plus_1_5()) << c.input << " " << c.output;
        EXPECT_EQ(outcome.errors, summary(c.input, c.output, "+0:00:01.500")) << c.input << " " << c.output;
        EXPECT_EQ(outcome.status, exit_finished) << c.input << " " << c.output;
    }
    // the same file as named files give
    Outcome named = run_vaxlim({folder / "in.srt", folder / "out.srt", "-t+0:00:01.500"});
    EXPECT_EQ(named.status, exit_finished);
    // The long form of the same shift must give the very bytes the pipes gave.
    EXPECT_TRUE(read_file(folder / "out.srt") == basic_srt_plus_1_5());
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"in.srt", "out.srt"}));
}

TEST(Streams, StandardInputToAFileKeepsTheSummaryOnStandardOutput) {
    Folder folder;
    RunOptions piped;
    piped.standard_input = fixtures + "/basic.ass";
    Outcome outcome = run_vaxlim({"-", folder / "out.ass", "-t+0:00:05.00"}, piped);
    EXPECT_EQ(outcome.output, summary("-", folder / "out.ass", "+0:00:05.00"));
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
    EXPECT_EQ(outcome.status, exit_finished);

    // /dev/null ends at once, so the program gets no bytes at all.
    piped.standard_input = "/dev/null";
    Outcome empty = run_vaxlim({"-", folder / "out.ass"}, piped);
    EXPECT_EQ(empty.errors, not_subtitles("-", because_empty));
    EXPECT_EQ(empty.status, exit_error);
    // This is still the first run's output: a run that fails on its input must not empty or
    // replace a file already there.
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
}

// The reader of the output pipe goes, before the program writes or after the first bytes (as
// head does): the run stops without a word, and with a status that tells it did not finish.
TEST(Streams, AnOutputPipeWhoseReaderHasGoneEndsTheRunQuietly) {
    if (windows_leg()) GTEST_SKIP() << "the pipe is made on the Linux side";
    Folder folder;
    std::string cues;
    // About 870 KB of cues, far more than a Linux pipe holds by default (64 KiB), so the program
    // cannot finish writing before the reader goes.
    for (int i = 0; i < 20000; ++i) cues += std::to_string(i + 1) + "\n00:00:01,000 --> 00:00:02,000\nA line\n\n";
    write_file(folder / "in.srt", cues);
    for (std::size_t read_first : {std::size_t{0}, std::size_t{100}}) {
        int output[2], errors[2];
        ASSERT_EQ(pipe(output), 0);
        ASSERT_EQ(pipe(errors), 0);
        // Closed before the fork, so neither process holds a read end and the first write already
        // fails.
        if (read_first == 0) close(output[0]);
        pid_t child = fork();
        if (child == 0) {
            dup2(open((folder / "in.srt").c_str(), O_RDONLY), STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            dup2(errors[1], STDERR_FILENO);
            close(errors[0]);
            // The child inherits a read end too. Left open, it would count as a reader, and the
            // program would block on a full pipe instead of failing.
            if (read_first > 0) close(output[0]);
            exec_in_child({VAXLIM_BINARY, "-", "-", "-t+1.5"}, {"LC_ALL=C.UTF-8"});
        }
        close(output[1]);
        // The loop below sees the end of the errors only when no write end is left open, the
        // parent's included.
        close(errors[1]);
        if (read_first > 0) {
            std::string head(read_first, '\0');
            ASSERT_EQ(read(output[0], &head[0], read_first), static_cast<ssize_t>(read_first));
            EXPECT_EQ(head.substr(0, 31), "1\n00:00:02,500 --> 00:00:03,500");
            close(output[0]);
        }
        std::string said;
        char chunk[4096];
        // Read to the end before waiting, so that the child cannot hang on a full error pipe.
        for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<std::size_t>(got));
        close(errors[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // The summary alone: no message about the broken pipe may follow it.
        EXPECT_EQ(said, summary("-", "-", "+0:00:01.500")) << read_first;
        // A child killed by SIGPIPE would fail WIFEXITED; the program has to end by itself with
        // the error status.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exit_error) << read_first << " " << status;
    }
}
