#pragma once
#include <vector>

#include "align/lines.h"

// The shifts a mapping may use. The input's voting lines, in order of start,
// fall into blocks (of 32 lines, fewer in a short film). Each block votes with every pair of its
// starts and the reference's starts into buckets of at least 128 ms over all
// the shifts tried (a start votes less where starts crowd, and stacked starts
// vote once); the three strongest peaks of three neighbouring buckets are its
// candidates. Candidates of all blocks close to each other are pooled; the
// strongest pools are the shifts the mapping may use.

struct Candidate {
    Time shift;
    double weight;
    Time at;  // the block's middle start, unscaled
};

struct FamilyVotes {
    std::vector<Candidate> candidates;
    Time bucket;  // ms
};

// Candidates of every block, or of at most sample_blocks spread evenly, with
// the lines scaled by the voter.
FamilyVotes family_votes(const std::vector<TimedLine>& unscaled, const Reference& reference, Fraction voter, TimeValue unit,
                         bool sample);

// The family's candidates moved to one member, pooled where they lie within a
// bucket of the first of a pool, and the strongest pools kept.
std::vector<Time> pooled_shifts(const std::vector<Candidate>& candidates, Fraction voter, Fraction ratio,
                                TimeValue unit, Time tolerance);

double votes_strength(const FamilyVotes& votes);
