#pragma once
#include <string>

// A run stopped from outside (Ctrl+C, a terminating signal, the console
// closing) removes the temporary file it is writing and ends as such a stop
// does, so an earlier output stays as it was and nothing is left beside it.

// From now on an interruption deletes this file. One at a time.
void delete_on_interruption(const std::string& temporary);
// The file is committed or deleted: an interruption leaves it alone.
void forget_on_interruption();

// Around the rename that commits the output: a stop that comes in between
// waits. Released with the rename done (committed), that stop and any later
// one are ignored, so the run ends as a finished one and says what it did;
// otherwise a stop that waited removes the temporary file and ends the run.
void hold_interruptions();
void release_interruptions(bool committed);

// Ends the run at once with this status, the temporary file removed first: for a failure
// that leaves the run nowhere to go on from, such as memory the machine does not give.
[[noreturn]] void end_run_now(int status);
