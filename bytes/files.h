#pragma once
#include <string>

#include "bytes/byte_stream.h"
#include "bytes/file_problem.h"

// Files are named as typed; each platform opens them its own way. When an
// open, a read or a write fails, the record keeps why.

struct InputFile {
    int descriptor = -1;
    FileProblem problem;
};

struct OutputFile {
    int descriptor = -1;
    std::string target;     // the file the result ends up in
    std::string temporary;  // empty when writing straight to the target
    FileProblem problem;    // set by the writer too, on whichever thread it writes
    // Where the system can start a file's write-back early: the bytes written, and
    // those whose write to the device has been started.
    long long written = 0;
    long long writeback_from = 0;
};

// False when the file cannot be opened for reading or is not a file at all.
bool open_input_file(const std::string& name, InputFile& file);
// Standard input as the input, read from where it stands; in binary on Windows.
bool open_standard_input(InputFile& file);
ByteReader input_file_reader(InputFile& file);
void close_input_file(InputFile& file);

// A regular file is written to a new temporary file beside it, which takes the
// name only when committed; anything else (a device, a pipe) is written as is.
// An interrupted run removes the temporary file. A reader of a pipe that ends
// early makes the write fail, with closed_pipe, rather than end the program.
bool create_output_file(const std::string& name, OutputFile& file);
// Standard output as the output, written as it is, in binary on Windows.
bool create_standard_output(OutputFile& file);
ByteWriter output_file_writer(OutputFile& file);
// Makes the written result the output. False when that fails.
bool commit_output_file(OutputFile& file);
// Drops what was written; an earlier output stays as it was.
void abandon_output_file(OutputFile& file);
