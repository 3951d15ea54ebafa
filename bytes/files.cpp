// Committing and abandoning an output, the same on every platform.
#include "bytes/interruption.h"
#include "bytes/files.h"
#include "bytes/files_platform.h"

namespace {

void drop_temporary(OutputFile& file) {
    // The file goes before the watch on it ends, so a stop between the two steps still finds the
    // name and leaves nothing behind.
    delete_temporary(file.temporary);
    forget_on_interruption();
    file.temporary.clear();
}

// A stop that comes during the rename waits for it: after it the new file is the output, and the
// run goes on to say so; before it, the stop removes the temporary file.
bool move_into_place(OutputFile& file) {
    hold_interruptions();
    bool moved = move_temporary_onto_target(file);
    if (moved) {
        forget_on_interruption();
        file.temporary.clear();
    }
    release_interruptions(moved);
    if (moved) flush_folder_of(file.target);
    return moved;
}

}  // namespace

bool commit_output_file(OutputFile& file) {
    bool flushed = file.temporary.empty() || flush_to_device(file.descriptor, file.problem);
    FileProblem later;  // the first reason is the one to give
    bool written = close_descriptor(file.descriptor, flushed ? file.problem : later) && flushed;
    file.descriptor = -1;
    if (file.temporary.empty()) return written;
    if (written && move_into_place(file)) return true;
    drop_temporary(file);
    return false;
}

void abandon_output_file(OutputFile& file) {
    if (file.descriptor >= 0) {
        FileProblem ignored;
        close_descriptor(file.descriptor, ignored);
    }
    file.descriptor = -1;
    if (!file.temporary.empty()) drop_temporary(file);
}
