#pragma once
// What each platform does for files.cpp, one file per platform.
#include "bytes/files.h"

// Closes the descriptor; false, with the reason, when the last bytes failed to reach the file.
bool close_descriptor(int descriptor, FileProblem& problem);
// Gives the target the temporary file's content; false, with the reason, when that fails.
bool move_temporary_onto_target(OutputFile& file);
void delete_temporary(const std::string& temporary);
