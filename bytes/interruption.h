#pragma once
#include <string>

// A run stopped from outside (Ctrl+C, a terminating signal, the console
// closing) removes the temporary file it is writing and ends as such a stop
// does, so an earlier output stays as it was and nothing is left beside it.

// From now on an interruption deletes this file. One at a time.
void delete_on_interruption(const std::string& temporary);
// The file is committed or deleted: an interruption leaves it alone.
void forget_on_interruption();
