#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "bytes/interruption.h"

namespace {

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Made before the handlers can see them: a handler may neither allocate nor lock.
std::atomic<char*> watched[most_watched_threads];
std::atomic<bool> taken[most_watched_threads];
static_assert(std::atomic<char*>::is_always_lock_free, "a signal handler reads it");

// This thread's place among the watched names while it has a file watched. A plain
// number: a thread's own object with a destructor is not safe with every runtime.
thread_local int slot = -1;

// A stop raises the flag, then waits for the files being made to be watched.
std::atomic<bool> stopping{false};
std::atomic<int> being_made{0};

// Renames under way, and the first stop that came during one (0: none).
std::atomic<int> holding{0};
std::atomic<int> waited{0};
std::atomic<bool> stops_after_commits{false};

void delete_watched_names() {
    for (std::atomic<char*>& name_of : watched) {
        char* name = name_of.exchange(nullptr);
        if (name != nullptr) unlink(name);
    }
}

int slot_of_this_thread() {
    for (int i = 0; slot < 0 && i < most_watched_threads; ++i) {
        if (!taken[i].exchange(true)) slot = i;
    }
    return slot;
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

bool begin_watched_creation() {
    ++being_made;
    if (!stopping) return true;
    --being_made;
    return false;
}

void end_watched_creation() {
    --being_made;
}

void delete_watched_files() {
    stopping = true;
    while (being_made > 0) {
    }
    delete_watched_names();
}

void delete_on_interruption(const std::string& temporary) {
    int index = slot_of_this_thread();
    if (index < 0) return;
    char* name = new char[temporary.size() + 1];
    std::memcpy(name, temporary.c_str(), temporary.size() + 1);
    delete[] watched[index].exchange(name);
    install_handlers();
}

void forget_on_interruption() {
    if (slot < 0) return;
    delete[] watched[slot].exchange(nullptr);
    taken[slot] = false;
    slot = -1;
}

void hold_interruptions() {
    ++holding;
}

void release_interruptions(bool committed) {
    if (committed && !stops_after_commits) {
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

void keep_stops_after_commits() {
    stops_after_commits = true;
}

// Without waiting: the thread that fails may be the one making a file.
void end_run_now(int status) {
    delete_watched_names();
    _exit(status);
}
