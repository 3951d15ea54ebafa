#pragma once
#include <pthread.h>

#include <cstddef>

// Threads beside a pass's own that each take a share of its work, started
// the first time they are to take part and kept until the pass ends.
constexpr int most_pass_helpers = 3;

// A share's work: index 0 is the caller's own, 1 on the helpers'.
using ShareWork = void (*)(void* context, int index);

// What a stretch of sets of shares cost, per byte of them: the wall time and
// the whole process's processor time (each in its clock's unit), processor
// 0 when it is not known.
struct StretchCost {
    double wall = 0;
    double processor = 0;
};

// Helpers are used only while they pay. After a first stretch of sets alone,
// which pays for the start, a stretch alone is measured, then one with a
// helper; helpers are kept only while a stretch with them takes at most nine
// tenths of the wall time of the better of the last two stretches alone, for
// at most 1.2 times its processor time. Every so often a stretch alone is
// measured again, as the machine's load changes, and then one more helper is
// tried; where more are faster but cost too much, one fewer is kept. The first
// set with more helpers than before is not measured (the threads start or
// wake in it). A stretch with helpers a quarter slower than alone, as where
// the processors are busy, ends after two sets. Helpers that do not pay are
// tried again only after twice as many stretches alone as the last time, up
// to a limit.
struct HelperRule {
    int most = 0;        // helpers the machine allows
    int now = 0;         // for the stretch under way
    int next_trial = 0;  // how many to try after the next stretch alone
    StretchCost alone;   // what helpers must beat: the better of the last two stretches alone
    StretchCost last_alone{1e300, 1e300};  // the one before the last; before there is one, larger than any
    int kept = 0;        // stretches with helpers since the last one alone
    int alone_left = 0;  // stretches alone still to go before the next trial
    int wait = 1;        // stretches alone after a trial that did not pay
};

// The rule at the start of a pass: first a stretch alone.
HelperRule start_helper_rule(int most);
// How many helpers the next stretch has, from what the last one cost.
int next_stretch_helpers(HelperRule& rule, StretchCost last);

struct PassHelpers;
struct HelperSeat {
    PassHelpers* helpers;
    int index;  // the share it takes, from 1
};

struct PassHelpers {
    int wanted = 0;        // the most to start
    bool by_rule = false;  // how many take part is the rule's; else always every one wanted
    int running = 0;
    bool failed = false;  // no more could be started
    pthread_t threads[most_pass_helpers];
    HelperSeat seats[most_pass_helpers];
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t handed = PTHREAD_COND_INITIALIZER;    // a set of shares handed out, or stopping
    pthread_cond_t finished = PTHREAD_COND_INITIALIZER;  // the last helper's share of a set done
    // Under the lock.
    long round = 0;  // bumped as each set of shares is handed out
    int unfinished = 0;
    int shares = 0;  // in this round, the caller's own among them
    ShareWork work = nullptr;
    void* context = nullptr;
    bool stopping = false;
    // The stretch under way, for the rule.
    HelperRule rule;
    int stretch_sets = 0;
    bool lead_in = false;  // the set under way is the first with more helpers
    double stretch_bytes = 0;
    long long stretch_wall = 0;  // steady clock's nanoseconds at its start
    long long stretch_processor = 0;
};

// How many helpers a pass may have on this machine: what the cores allow
// beside the pass, its reader and its writer.
int machine_pass_helpers();

// The helpers must stay where they are until stop_pass_helpers. With by_rule,
// the rule above chooses how many of wanted take each set; else all do.
void prepare_pass_helpers(PassHelpers& helpers, int wanted, bool by_rule);
// How many shares the next set of bytes, of the given size, is cut into at
// most: the caller and the helpers that take part, started when first needed.
int available_shares(PassHelpers& helpers, std::size_t bytes);
// Runs work(context, i) for each i below shares (at most available_shares),
// 0 on the calling thread, and returns when every one has. Every wait
// sleeps.
void run_shares(PassHelpers& helpers, int shares, ShareWork work, void* context);
void stop_pass_helpers(PassHelpers& helpers);
