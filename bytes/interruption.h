#pragma once
#include <string>

// A run stopped from outside (Ctrl+C, a terminating signal, the console
// closing) removes the temporary file it is writing and ends as such a stop
// does, so an earlier output stays as it was and nothing is left beside it.

// From now on an interruption deletes this file. One at a time on each thread,
// and files of up to most_watched_threads threads at once.
inline constexpr int most_watched_threads = 64;
void delete_on_interruption(const std::string& temporary);
// This thread's file is committed or deleted: an interruption leaves it alone.
void forget_on_interruption();

// Around making a file and watching it, on threads that write side by side: a stop
// on another thread waits until the file is watched, or comes first, and then
// begin gives false and nothing is to be made. End only after a begin that gave true.
bool begin_watched_creation();
void end_watched_creation();

// Around the rename that commits an output: a stop that comes in between
// waits. Released with the rename done (committed), that stop and any later
// one are ignored, so the run ends as a finished one and says what it did;
// otherwise a stop that waited removes the temporary files and ends the run.
void hold_interruptions();
void release_interruptions(bool committed);

// For a run that goes on to other files after an output is committed: a stop
// that waited for a rename, or comes after it, still ends the run, removing the
// temporary files of the outputs not yet committed.
void keep_stops_after_commits();

// Deletes every watched file now, for a stop that ends the process its own way.
// Safe in a signal handler or a console handler.
void delete_watched_files();

// Ends the run at once with this status, the temporary files removed first: for a failure
// that leaves the run nowhere to go on from, such as memory the machine does not give.
[[noreturn]] void end_run_now(int status);
