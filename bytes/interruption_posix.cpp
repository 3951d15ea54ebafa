#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "bytes/interruption.h"

namespace {

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Made before the handlers can see it: a handler may neither allocate nor lock.
std::atomic<char*> watched{nullptr};
static_assert(std::atomic<char*>::is_always_lock_free, "a signal handler reads it");

void delete_and_stop(int signal_number) {
    int saved = errno;
    char* name = watched.exchange(nullptr);
    if (name != nullptr) unlink(name);
    errno = saved;
    // The handler was reset to the default; once this returns, the signal ends the run as it would have.
    raise(signal_number);
}

void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal_number : stop_signals) {
        struct sigaction before;
        if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;  // nohup stays so
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = delete_and_stop;
        action.sa_flags = SA_RESETHAND;
        sigfillset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace

void delete_on_interruption(const std::string& temporary) {
    char* name = new char[temporary.size() + 1];
    std::memcpy(name, temporary.c_str(), temporary.size() + 1);
    delete[] watched.exchange(name);
    install_handlers();
}

void forget_on_interruption() {
    delete[] watched.exchange(nullptr);
}
