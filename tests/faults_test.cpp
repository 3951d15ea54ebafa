// Odd bytes, huge inputs and a run that is killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <string>

#include "harness.h"

namespace {

// The deduced size counts the literal's closing NUL, so one byte is dropped. "A\0B" gives three
// bytes, where a string built from the bare pointer would stop after the A.
template <std::size_t size>
std::string with_nul_bytes(const char (&text)[size]) {
    return std::string(text, size - 1);
}

}  // namespace

TEST(Faults, NulBytesAfterTheFirstBlockAreKeptAndAnEndOfTextByteEndsTheInput) {
    Folder folder;
    // In the first block a NUL makes the file no text at all; past it, the text is known.
    std::string comments;
    // A note is 22 bytes, so 176000 bytes stand before the NUL.
    for (int i = 0; i < 8000; ++i) comments += "; a translator's note\n";
    // The literal is split after \x1A because a hex escape takes in the hex digits that follow it,
    // and the D of Dialogue is one.
    write_file(folder / "in.ass", "[Events]\nFormat: x\n" + comments +
                                      with_nul_bytes("Dialogue: 0,0:00:01.00,0:00:02.00,A\0B\n\x1A"
                                                     "Dialogue: 0,0:00:05.00,0:00:06.00,lost\n"));
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"});
    EXPECT_EQ(outcome.status, exit_finished);
    std::string crlf_comments;
    for (int i = 0; i < 8000; ++i) crlf_comments += "; a translator's note\r\n";
    EXPECT_TRUE(read_file(folder / "out.ass") ==
                "[Events]\r\nFormat: x\r\n" + crlf_comments +
                    with_nul_bytes("Dialogue: 0,0:00:02.00,0:00:03.00,A\0B\r\n"));
}

TEST(Faults, AFiftyMegabyteLineIsRetimedWhole) {
    Folder folder;
    std::string drawing(50 * 1024 * 1024, '7');
    write_file(folder / "in.ass", "[Events]\r\nFormat: x\r\nDialogue: 0,0:00:01.00,0:00:02.00,A,,{\\p1}" + drawing + "\r\n");
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"});
    EXPECT_EQ(outcome.status, exit_finished);
    // A bare comparison: EXPECT_EQ would print both 50 MB texts on a mismatch.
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
    EXPECT_EQ(outcome.status, exit_finished);
    std::string output = read_file(folder / "out.ass");
    const std::string moved = "Dialogue: 0,1:00:01.00,1:00:02.00,A\r\n";
    // A moved line is 37 bytes and the head 21, so the file must be 37000021 bytes. With the count
    // below, that leaves no room for a line that was not moved.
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
    // Started before the FIFO is opened for writing, since that open blocks until a reader has the
    // other end.
    Running running = start_vaxlim({folder / "in.ass", folder / "out.ass", "-t+0:00:01.00"});
    ASSERT_GT(running.child, 0);
    // Half a script, then the program waits for more and is killed while it waits.
    int pipe_end = open((folder / "in.ass").c_str(), O_WRONLY);
    std::string half = "[Events]\nFormat: x\n";
    for (int i = 0; i < 20000; ++i) half += "Dialogue: 0,0:00:01.00,0:00:02.00,A\n";
    // 720019 bytes, far more than a Linux pipe holds by default, so this write returns only after
    // the program has read most of them.
    ASSERT_EQ(write(pipe_end, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    // Time to read the rest and block on the empty pipe.
    usleep(200000);
    kill(running.child, SIGKILL);
    Outcome killed = finish_vaxlim(running);
    // Closed only after the child is reaped. Closed earlier, the pipe would give the program an
    // end of input, and it could finish its output before the signal.
    close(pipe_end);
    EXPECT_EQ(killed.status, 128 + SIGKILL);
    EXPECT_EQ(read_file(folder / "out.ass"), "old");

    // A new input name, because in.ass is still a FIFO and would block a reader that has no
    // writer.
    write_file(folder / "in2.ass", fixture("basic.ass"));
    EXPECT_EQ(run_vaxlim({folder / "in2.ass", folder / "out.ass", "-t+0:00:05.00"}).status, exit_finished);
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.plus5.ass"));
}
