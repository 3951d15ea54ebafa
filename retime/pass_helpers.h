#pragma once
#include <pthread.h>

#include <atomic>

// Threads beside a pass's own that each take a share of its work, started
// the first time there is some and kept until the pass ends.
constexpr int most_pass_helpers = 3;

// A share's work: index 0 is the caller's own, 1 on the helpers'.
using ShareWork = void (*)(void* context, int index);

struct PassHelpers;
struct HelperSeat {
    PassHelpers* helpers;
    int index;  // the share it takes, from 1
};

struct PassHelpers {
    int wanted = 0;  // how many to start when first asked
    int running = 0;
    bool failed = false;  // none could be started: the caller does every share
    pthread_t threads[most_pass_helpers];
    HelperSeat seats[most_pass_helpers];
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    // Changed under the lock; the two counts are also watched without it for
    // a while before a thread sleeps, as shares come often and a sleeping
    // thread takes long to wake.
    std::atomic<long> round{0};  // bumped as each set of shares is handed out
    std::atomic<int> unfinished{0};
    int shares = 0;  // in this round, the caller's own among them
    ShareWork work = nullptr;
    void* context = nullptr;
    bool stopping = false;
};

// How many helpers a pass may have on this machine: what the cores allow
// beside the pass, its reader and its writer.
int machine_pass_helpers();

// The helpers must stay where they are until stop_pass_helpers.
void prepare_pass_helpers(PassHelpers& helpers, int wanted);
// How many shares can run at once: the caller and the helpers running, or
// those that can be started now.
int available_shares(PassHelpers& helpers);
// Runs work(context, i) for each i below shares (at most available_shares),
// 0 on the calling thread, and returns when every one has.
void run_shares(PassHelpers& helpers, int shares, ShareWork work, void* context);
void stop_pass_helpers(PassHelpers& helpers);
