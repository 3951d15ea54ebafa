#pragma once
// What each platform does for files.cpp, one file per platform.
#include "bytes/files.h"

// Puts the written bytes on the device, where the system offers it, so that a power loss after
// the rename cannot leave an empty or partial output; false, with the reason, when that fails.
bool flush_to_device(int descriptor, FileProblem& problem);
// Closes the descriptor; false, with the reason, when the last bytes failed to reach the file.
bool close_descriptor(int descriptor, FileProblem& problem);
// Gives the target the temporary file's content; false, with the reason, when that fails.
bool move_temporary_onto_target(OutputFile& file);
// The folder's new entry put on the device after the rename, where the system offers it.
void flush_folder_of(const std::string& target);
void delete_temporary(const std::string& temporary);
