/*
 * Runs numbered shares of a piece of work on the calling thread and on helper threads kept between
 * rounds. run_shares posts the work under the lock and raises round; each helper that wakes in
 * take_shares runs the share of its seat's number, if there is one, while the caller runs share 0
 * and then waits for the rest. Ask available_shares first, as it starts the threads and tells how
 * many shares can be run.
 */
#include "retime/pass_helpers.h"

#include <algorithm>
#include <chrono>

#include "bytes/processors.h"

namespace {

// How long a thread watches for what it waits on before it sleeps: a little
// longer than the pass takes between two sets of shares.
const auto watch_time = std::chrono::microseconds(200);

// Watches without the lock and may give up, so callers test again under the lock.
template <typename Done>
void watch_for(Done done) {
    auto until = std::chrono::steady_clock::now() + watch_time;
    while (!done() && std::chrono::steady_clock::now() < until) {
    }
}

void* take_shares(void* context) {
    HelperSeat& seat = *static_cast<HelperSeat*>(context);
    PassHelpers& helpers = *seat.helpers;
    long seen = 0;
    for (;;) {
        watch_for([&] { return helpers.round.load() != seen; });
        pthread_mutex_lock(&helpers.lock);
        while (helpers.round.load() == seen && !helpers.stopping) pthread_cond_wait(&helpers.changed, &helpers.lock);
        // Helpers without a share are not waited for and may miss a round, so the work is copied
        // under the same lock as the round it belongs to.
        bool stopping = helpers.stopping, mine = seat.index < helpers.shares;
        ShareWork work = helpers.work;
        void* work_context = helpers.context;
        seen = helpers.round.load();
        pthread_mutex_unlock(&helpers.lock);
        if (stopping) break;
        if (!mine) continue;
        work(work_context, seat.index);
        pthread_mutex_lock(&helpers.lock);
        // Under the lock, so the caller can't test the count, miss this broadcast and then sleep.
        if (--helpers.unfinished == 0) pthread_cond_broadcast(&helpers.changed);
        pthread_mutex_unlock(&helpers.lock);
    }
    return nullptr;
}

bool start_helpers(PassHelpers& helpers) {
    for (int i = 0; i < helpers.wanted; ++i) {
        helpers.seats[i] = HelperSeat{&helpers, i + 1};
        // Stopping at the first failure keeps the started seats numbered without gaps.
        if (pthread_create(&helpers.threads[i], nullptr, take_shares, &helpers.seats[i]) != 0) break;
        ++helpers.running;
    }
    return helpers.running > 0;
}

}  // namespace

int machine_pass_helpers() {
    // One core for the pass, one for its reader and writer, which mostly wait.
    return std::clamp(usable_processors() - 2, 0, most_pass_helpers);
}

void prepare_pass_helpers(PassHelpers& helpers, int wanted) {
    helpers.wanted = std::clamp(wanted, 0, most_pass_helpers);
}

int available_shares(PassHelpers& helpers) {
    // A failed start is remembered, so later calls don't try again.
    if (helpers.running == 0 && !helpers.failed && helpers.wanted > 0 && !start_helpers(helpers)) helpers.failed = true;
    return 1 + helpers.running;
}

void run_shares(PassHelpers& helpers, int shares, ShareWork work, void* context) {
    if (shares > 1) {
        pthread_mutex_lock(&helpers.lock);
        helpers.work = work;
        helpers.context = context;
        helpers.shares = shares;
        // With 3 shares this is 2, for seats 1 and 2; the caller's own is not counted.
        helpers.unfinished = shares - 1;
        ++helpers.round;
        pthread_cond_broadcast(&helpers.changed);
        pthread_mutex_unlock(&helpers.lock);
    }
    work(context, 0);
    if (shares <= 1) return;
    watch_for([&] { return helpers.unfinished.load() == 0; });
    pthread_mutex_lock(&helpers.lock);
    while (helpers.unfinished.load() > 0) pthread_cond_wait(&helpers.changed, &helpers.lock);
    pthread_mutex_unlock(&helpers.lock);
}

void stop_pass_helpers(PassHelpers& helpers) {
    if (helpers.running == 0) return;
    pthread_mutex_lock(&helpers.lock);
    // Raises no round, so a helper still watching notices only when its watch time is over.
    helpers.stopping = true;
    pthread_cond_broadcast(&helpers.changed);
    pthread_mutex_unlock(&helpers.lock);
    for (int i = 0; i < helpers.running; ++i) pthread_join(helpers.threads[i], nullptr);
    helpers.running = 0;
}
