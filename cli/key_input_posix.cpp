#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "cli/key_input.h"

namespace {

int terminal = -1;
struct termios saved_mode;

void restore_terminal() {
    if (terminal >= 0) tcsetattr(terminal, TCSANOW, &saved_mode);
}

// Ctrl-C during the wait must not leave the terminal without echo.
void restore_and_reraise(int signal_number) {
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void read_one_byte(int descriptor) {
    char key;
    for (;;) {
        if (read(descriptor, &key, 1) >= 0 || errno != EINTR) return;
    }
}

void wait_on_terminal() {
    struct termios raw = saved_mode;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    std::signal(SIGINT, restore_and_reraise);
    std::signal(SIGTERM, restore_and_reraise);
    std::signal(SIGQUIT, restore_and_reraise);
    tcsetattr(terminal, TCSANOW, &raw);
    read_one_byte(terminal);
    restore_terminal();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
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
