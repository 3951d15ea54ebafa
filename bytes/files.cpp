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

}  // namespace

bool commit_output_file(OutputFile& file) {
    bool written = close_descriptor(file.descriptor, file.problem);
    file.descriptor = -1;
    // With no temporary the bytes went straight to the target, so closing alone decides the
    // result.
    if (file.temporary.empty()) return written;
    if (written && move_temporary_onto_target(file)) {
        forget_on_interruption();
        file.temporary.clear();
        return true;
    }
    // A failed close skips the move, so an incomplete result never replaces the target.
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
