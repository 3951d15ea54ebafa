#include "retime/pass_helpers.h"

#include <algorithm>
#include <chrono>

#include "bytes/processors.h"

namespace {

// A stretch is long enough for the load of the moment to show in it, a few
// megabytes, and short enough to notice when it changes.
const int sets_per_stretch = 8;
// Stretches with helpers before one alone is measured again.
const int stretches_kept = 16;
// The most stretches alone between two trials of helpers that do not pay.
const int longest_wait = 32;
// What helpers must save of the wall time, and the most processor time they may add.
const double least_gain = 0.9;
const double most_processor = 1.2;
// How much slower than alone a stretch with helpers may start before it ends.
const double most_loss = 1.25;

long long steady_nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void* take_shares(void* context) {
    HelperSeat& seat = *static_cast<HelperSeat*>(context);
    PassHelpers& helpers = *seat.helpers;
    // One started after sets went by takes no share of them: its index is above
    // every share they had.
    long seen = 0;
    pthread_mutex_lock(&helpers.lock);
    for (;;) {
        while (helpers.round == seen && !helpers.stopping) pthread_cond_wait(&helpers.handed, &helpers.lock);
        if (helpers.stopping) break;
        seen = helpers.round;
        if (seat.index >= helpers.shares) continue;
        ShareWork work = helpers.work;
        void* work_context = helpers.context;
        pthread_mutex_unlock(&helpers.lock);
        work(work_context, seat.index);
        pthread_mutex_lock(&helpers.lock);
        if (--helpers.unfinished == 0) pthread_cond_signal(&helpers.finished);
    }
    pthread_mutex_unlock(&helpers.lock);
    return nullptr;
}

// Starts helpers until count run, or none more can be.
void start_helpers(PassHelpers& helpers, int count) {
    while (helpers.running < count && !helpers.failed) {
        int i = helpers.running;
        helpers.seats[i] = HelperSeat{&helpers, i + 1};
        if (pthread_create(&helpers.threads[i], nullptr, take_shares, &helpers.seats[i]) != 0) {
            helpers.failed = true;
            break;
        }
        ++helpers.running;
    }
}

// Whether the stretch under way ends before the next set: when it is full,
// or when helpers have made two of its sets or more a quarter slower than
// they were alone, as where the processors are busy, which is not waited out.
bool stretch_ends(const PassHelpers& helpers, long long wall) {
    if (helpers.stretch_sets == sets_per_stretch) return true;
    if (helpers.rule.now == 0 || helpers.stretch_sets < 2) return false;
    return static_cast<double>(wall - helpers.stretch_wall) / helpers.stretch_bytes > helpers.rule.alone.wall * most_loss;
}

// The helpers the rule gives the set about to be cut, a stretch closed and
// measured when it ends.
int helpers_by_rule(PassHelpers& helpers, std::size_t bytes) {
    if (helpers.lead_in) {  // the set gone was the first with more helpers: their start and wake-ups are not measured
        helpers.lead_in = false;
        helpers.stretch_sets = 0;
    }
    bool watched = helpers.stretch_sets == 0 || helpers.stretch_sets == sets_per_stretch || helpers.rule.now > 0;
    long long wall = watched ? steady_nanoseconds() : 0;
    bool ends = helpers.stretch_sets > 0 && stretch_ends(helpers, wall);
    if (ends || helpers.stretch_sets == 0) {
        long long processor = processor_time_used();
        if (ends) {
            StretchCost cost;
            cost.wall = static_cast<double>(wall - helpers.stretch_wall) / helpers.stretch_bytes;
            if (processor > helpers.stretch_processor && helpers.stretch_processor > 0) {
                cost.processor = static_cast<double>(processor - helpers.stretch_processor) / helpers.stretch_bytes;
            }
            int before = helpers.rule.now;
            helpers.lead_in = next_stretch_helpers(helpers.rule, cost) > before;
        }
        helpers.stretch_sets = 0;
        helpers.stretch_bytes = 0;
        helpers.stretch_wall = wall;
        helpers.stretch_processor = processor;
    }
    ++helpers.stretch_sets;
    helpers.stretch_bytes += static_cast<double>(bytes);
    return helpers.rule.now;
}

}  // namespace

HelperRule start_helper_rule(int most) {
    HelperRule rule;
    rule.most = most;
    rule.next_trial = std::min(1, most);
    rule.alone_left = 1;  // the first stretch pays for the start, the reads' and the writer's
    return rule;
}

int next_stretch_helpers(HelperRule& rule, StretchCost last) {
    if (rule.now == 0) {
        // Helpers must beat the better of the last two stretches alone: one slowed by a moment's load
        // would make any helper look as if it paid.
        rule.alone.wall = std::min(last.wall, rule.last_alone.wall);
        rule.alone.processor = std::min(last.processor, rule.last_alone.processor);
        rule.last_alone = last;
        if (rule.alone_left > 0) {
            --rule.alone_left;
            return 0;
        }
        rule.now = rule.next_trial;
        rule.kept = 0;
        return rule.now;
    }
    bool faster = last.wall <= rule.alone.wall * least_gain;
    bool affordable = last.processor <= 0 || rule.alone.processor <= 0 ||
                      last.processor <= rule.alone.processor * most_processor;
    if (faster && affordable) {
        rule.wait = 1;
        rule.next_trial = std::min(rule.now + 1, rule.most);
        if (++rule.kept >= stretches_kept) rule.now = 0;
        return rule.now;
    }
    if (faster && rule.now > 1) {
        rule.next_trial = --rule.now;
        rule.kept = 0;
        return rule.now;
    }
    rule.now = 0;
    rule.next_trial = std::min(1, rule.most);
    rule.alone_left = rule.wait;
    rule.wait = std::min(2 * rule.wait, longest_wait);
    return 0;
}

int machine_pass_helpers() {
    if (processors_taken()) return 0;
    // One core for the pass, one for its reader and writer, which mostly wait.
    return std::clamp(usable_processors() - 2, 0, most_pass_helpers);
}

void prepare_pass_helpers(PassHelpers& helpers, int wanted, bool by_rule) {
    helpers.wanted = std::clamp(wanted, 0, most_pass_helpers);
    helpers.by_rule = by_rule;
    helpers.rule = start_helper_rule(helpers.wanted);
}

int available_shares(PassHelpers& helpers, std::size_t bytes) {
    if (helpers.wanted == 0) return 1;
    int taking = helpers.by_rule ? helpers_by_rule(helpers, bytes) : helpers.wanted;
    start_helpers(helpers, taking);
    return 1 + std::min(taking, helpers.running);
}

void run_shares(PassHelpers& helpers, int shares, ShareWork work, void* context) {
    if (shares > 1) {
        pthread_mutex_lock(&helpers.lock);
        helpers.work = work;
        helpers.context = context;
        helpers.shares = shares;
        helpers.unfinished = shares - 1;
        ++helpers.round;
        pthread_cond_broadcast(&helpers.handed);
        pthread_mutex_unlock(&helpers.lock);
    }
    work(context, 0);
    if (shares <= 1) return;
    pthread_mutex_lock(&helpers.lock);
    while (helpers.unfinished > 0) pthread_cond_wait(&helpers.finished, &helpers.lock);
    pthread_mutex_unlock(&helpers.lock);
}

void stop_pass_helpers(PassHelpers& helpers) {
    if (helpers.running == 0) return;
    pthread_mutex_lock(&helpers.lock);
    helpers.stopping = true;
    pthread_cond_broadcast(&helpers.handed);
    pthread_mutex_unlock(&helpers.lock);
    for (int i = 0; i < helpers.running; ++i) pthread_join(helpers.threads[i], nullptr);
    helpers.running = 0;
}
