#pragma once

// The exit statuses beside 0, a run that did all it was asked.
constexpr int status_failed = 1;
constexpr int status_usage = 2;
constexpr int status_incomplete = 3;  // the output written, not all that was asked done

// One whole run on the command line's arguments; the process exit status.
int run(int argument_count, char** arguments);

struct RunSettings;

// One file with its option settled: the input and the output checked, the summary, the
// pass, the warnings; the exit status. What it prints goes to the console of its thread.
int retime_settled_file(RunSettings& settings);
