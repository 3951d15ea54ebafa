#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "bytes/interruption.h"
#include "bytes/interruption_places.h"

namespace {

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Made before the handlers can see them: a handler may neither allocate nor lock.
std::atomic<char*> watched[most_watched_threads];
static_assert(std::atomic<char*>::is_always_lock_free, "a signal handler reads it");

// Renames under way, and the first stop that came during one (0: none).
std::atomic<int> holding{0};
std::atomic<int> waited{0};

void delete_watched_names() {
    for (std::atomic<char*>& name_of : watched) {
        char* name = name_of.exchange(nullptr);
        if (name != nullptr) unlink(name);
    }
}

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
    if (holding > 0) {
        int none = 0;
        waited.compare_exchange_strong(none, signal_number);
        catch_stop(signal_number);  // a second one waits as well; the rename decides
        return;
    }
    int saved = errno;
    delete_watched_files();
    errno = saved;
    // The handler was reset to the default; once this returns, the signal ends the run as it would have.
    raise(signal_number);
}

void install_handlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal_number : stop_signals) {
        struct sigaction before;
        if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;  // nohup stays so
        catch_stop(signal_number);
    }
}

}  // namespace

void delete_watched_files() {
    raise_stop_flag();
    while (files_being_made()) {
    }
    delete_watched_names();
}

void delete_on_interruption(const std::string& temporary) {
    int index = watched_place_of_this_thread();
    if (index < 0) return;
    char* name = new char[temporary.size() + 1];
    std::memcpy(name, temporary.c_str(), temporary.size() + 1);
    delete[] watched[index].exchange(name);
    install_handlers();
}

void forget_on_interruption() {
    int index = held_watched_place();
    if (index < 0) return;
    delete[] watched[index].exchange(nullptr);
    give_back_watched_place();
}

void hold_interruptions() {
    ++holding;
}

void release_interruptions(bool committed) {
    if (committed && !stops_go_on_after_commits()) {
        // Set before the hold ends: a stop after it finds nothing to undo.
        for (int signal_number : stop_signals) std::signal(signal_number, SIG_IGN);
        --holding;
        waited = 0;
        return;
    }
    if (--holding > 0) return;  // the last rename to end acts on the stop
    int stop = waited.exchange(0);
    if (stop > 0) delete_and_stop(stop);
}

// Without waiting: the thread that fails may be the one making a file.
void end_run_now(int status) {
    delete_watched_names();
    _exit(status);
}
