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

// -1: a stop acts at once; 0: stops are held and none came; else the first one held.
std::atomic<int> held{-1};

void delete_and_stop(int signal_number);

void catch_stop(int signal_number) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = delete_and_stop;
    action.sa_flags = SA_RESETHAND;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void delete_and_stop(int signal_number) {
    int none = 0;
    if (held.compare_exchange_strong(none, signal_number) || none > 0) {
        catch_stop(signal_number);  // a second one waits as well; the rename decides
        return;
    }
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
        catch_stop(signal_number);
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

void hold_interruptions() {
    held.store(0);
}

void release_interruptions(bool committed) {
    if (committed) {
        // Set before the hold ends: a stop after it finds nothing to undo.
        for (int signal_number : stop_signals) std::signal(signal_number, SIG_IGN);
        held.store(-1);
        return;
    }
    int waited = held.exchange(-1);
    if (waited > 0) delete_and_stop(waited);
}

void end_run_now(int status) {
    char* name = watched.exchange(nullptr);
    if (name != nullptr) unlink(name);
    _exit(status);
}
