#pragma once
#include "cli/run_settings.h"

// Acts on -a: lists the input's events and the reference's (a subtitle file, a
// film's subtitle track or, failing that, its speech), finds the mapping and
// makes it the run's rule. False when the run must end; the reason has been printed.
bool settle_alignment(RunSettings& settings);

// A share in whole percent, halves up, for the alignment's summary and refusals.
int percent_of(int part, int whole);
