// Runs the alignment on two event lists ("start end" in ms, one a line) and, given
// the true start of each input line (or - for none), tells how many it placed within 0.1 s and
// 0.2 s of it. Prints one line; built by bench/align_case.py.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "align/alignment.h"

namespace {

// Reading stops at the first thing that is not a pair of numbers, just as at the end of the file;
// false means only that the file could not be opened.
bool read_events(const char* name, std::vector<EventTimes>& events) {
    std::FILE* file = std::fopen(name, "r");
    if (!file) return false;
    long start, end;
    while (std::fscanf(file, "%ld %ld", &start, &end) == 2) {
        events.push_back({static_cast<TimeValue>(start), static_cast<TimeValue>(end)});
    }
    std::fclose(file);
    return true;
}

bool read_truth(const char* name, std::vector<long>& truth) {
    std::FILE* file = std::fopen(name, "r");
    if (!file) return false;
    long start;
    while (std::fscanf(file, "%ld", &start) == 1) truth.push_back(start);
    std::fclose(file);
    return true;
}

const char* status_name(AlignStatus status) {
    // With no default case, a compiler can warn when a status is added to the enum but not named
    // here.
    switch (status) {
    case AlignStatus::aligned: return "aligned";
    case AlignStatus::too_few_lines: return "too-few-lines";
    case AlignStatus::too_few_close: return "too-few-close";
    case AlignStatus::near_chance: return "near-chance";
    }
    return "?";
}

// The share of lines whose mapped start lies within limit ms of the truth.
double share_within(const Alignment& alignment, const std::vector<EventTimes>& input, const std::vector<long>& truth,
                    long limit) {
    // The caller has checked that truth has one entry per input line and is not empty, so the
    // index and the division below hold.
    long within = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // The start is scaled first, because the shift is looked up at the scaled time. A start
        // scaled to 10000 with a shift of 250 maps to 10250; against a truth of 10200 it is 50 ms
        // off and counts for both limits.
        TimeValue scaled = alignment_scaled(alignment, input[i].start, 1);
        long mapped = static_cast<long>(scaled) + alignment_shift(alignment, scaled);
        within += std::labs(mapped - truth[i]) <= limit;
    }
    return 100.0 * static_cast<double>(within) / static_cast<double>(input.size());
}

}  // namespace

// Exits with 2 for wrong usage and 1 for lists that cannot be read or do not match, so a calling
// script can tell them apart from a result.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: align_bench INPUT REFERENCE [TRUTH|- [ROUNDS]]\n");
        return 2;
    }
    std::vector<EventTimes> input, reference;
    std::vector<long> truth;
    // A "-" holds the place of the truth list, so that ROUNDS can be given without one.
    bool with_truth = argc > 3 && std::string(argv[3]) != "-";
    if (!read_events(argv[1], input) || !read_events(argv[2], reference) || (with_truth && !read_truth(argv[3], truth))) {
        std::fprintf(stderr, "align_bench: cannot read the lists\n");
        return 1;
    }
    // Truths are matched to input lines by position alone, so a differing count would compare the
    // wrong lines or run past the end.
    if (with_truth && truth.size() != input.size()) {
        std::fprintf(stderr, "align_bench: %zu truths for %zu input lines\n", truth.size(), input.size());
        return 1;
    }
    // atoi gives 0 for text that is no number; the loop still runs once, so there is always an
    // alignment and a time to print.
    int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
    Alignment alignment;
    double fastest = 1e30;
    for (int round = 0; round < std::max(1, rounds); ++round) {
        auto begun = std::chrono::steady_clock::now();
        alignment = align_events(input, reference, 1);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
        // The fastest round is kept, as the one least disturbed by other work on the machine.
        fastest = std::min(fastest, took.count());
    }
    // Close and chance are printed as shares of the lines; the 1 avoids dividing by zero when no
    // lines were counted.
    double lines = alignment.lines > 0 ? alignment.lines : 1;
    std::printf("lines %zu reference %zu status %s ratio %lld/%lld segments %zu close %.3f chance %.3f",
                input.size(), reference.size(), status_name(alignment.status),
                static_cast<long long>(alignment.ratio.numerator), static_cast<long long>(alignment.ratio.denominator),
                alignment.segments.size(), alignment.close / lines, alignment.chance / lines);
    if (!truth.empty()) {
        std::printf(" within-0.1s %.2f%% within-0.2s %.2f%%", share_within(alignment, input, truth, 100),
                    share_within(alignment, input, truth, 200));
    }
    std::printf(" time %.4f s\n", fastest);
    return 0;
}
