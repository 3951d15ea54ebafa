/*
 * Keeps what writing threads and a stop share: places claimed by one thread each, a flag that
 * refuses new creations, and a count of those under way.
 */
#include <atomic>

#include "bytes/interruption.h"
#include "bytes/interruption_places.h"

namespace {

std::atomic<bool> taken[most_watched_threads];

// A plain number: a thread's own object with a destructor is not safe with every runtime.
thread_local int slot = -1;

std::atomic<bool> stopping{false};
std::atomic<int> being_made{0};
std::atomic<bool> stops_after_commits{false};

}  // namespace

int watched_place_of_this_thread() {
    for (int i = 0; slot < 0 && i < most_watched_threads; ++i) {
        // The exchange claims a place in one step, so two threads cannot both find it free.
        if (!taken[i].exchange(true)) slot = i;
    }
    return slot;
}

int held_watched_place() {
    return slot;
}

void give_back_watched_place() {
    if (slot < 0) return;
    taken[slot] = false;
    slot = -1;
}

void raise_stop_flag() {
    stopping = true;
}

bool files_being_made() {
    return being_made > 0;
}

bool stops_go_on_after_commits() {
    return stops_after_commits;
}

bool begin_watched_creation() {
    // Counted before the flag is read, whereas a stop raises the flag before reading the count:
    // either this thread sees the flag or the stop sees the count.
    ++being_made;
    if (!stopping) return true;
    --being_made;
    return false;
}

void end_watched_creation() {
    --being_made;
}

void keep_stops_after_commits() {
    stops_after_commits = true;
}
