/*
 * Waits for one byte from the controlling terminal with line buffering and echo off, or from
 * standard input when no terminal can be used. The terminal, its saved mode and the saved signal
 * actions are file-wide because the signal handler needs them to undo the change.
 */
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "cli/key_input.h"

namespace {

int terminal = -1;
struct termios saved_mode;
const int wait_signals[] = {SIGINT, SIGTERM, SIGQUIT};
struct sigaction saved_actions[3];

void restore_terminal() {
    if (terminal >= 0) tcsetattr(terminal, TCSANOW, &saved_mode);
}

void restore_actions() {
    for (int i = 0; i < 3; ++i) sigaction(wait_signals[i], &saved_actions[i], nullptr);
}

// Ctrl-C during the wait must not leave the terminal without echo. Whatever
// handled the signal before the wait handles it then.
void restore_and_reraise(int signal_number) {
    // The earlier actions must be back before the raise, or the signal would come to this handler
    // again.
    restore_terminal();
    restore_actions();
    std::raise(signal_number);
}

void catch_during_wait() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = restore_and_reraise;
    for (int i = 0; i < 3; ++i) sigaction(wait_signals[i], &action, &saved_actions[i]);
}

void read_one_byte(int descriptor) {
    char key;
    for (;;) {
        // End of input returns 0 and counts as a key; only an interrupted read is tried again.
        if (read(descriptor, &key, 1) >= 0 || errno != EINTR) return;
    }
}

void wait_on_terminal() {
    struct termios raw = saved_mode;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // The handlers go in before the mode changes and come out after it is restored, so no moment
    // with echo off is left uncovered.
    catch_during_wait();
    tcsetattr(terminal, TCSANOW, &raw);
    read_one_byte(terminal);
    restore_terminal();
    restore_actions();
}

}  // namespace

void wait_for_key() {
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0 && tcgetattr(terminal, &saved_mode) == 0) {
        wait_on_terminal();
    } else {
        read_one_byte(STDIN_FILENO);
    }
    if (terminal >= 0) close(terminal);
    terminal = -1;
}
