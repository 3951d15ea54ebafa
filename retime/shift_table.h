#pragma once
#include "bytes/byte_stream.h"
#include "bytes/file_problem.h"
#include "timecode/time_code.h"

constexpr int most_table_lines = 50;

struct ShiftPoint {
    TimeValue was;
    TimeValue became;
};

struct ShiftTable {
    int count = 0;
    ShiftPoint points[most_table_lines];
};

// line_too_long: a line longer than the line reader holds (longest_line).
enum class TableStatus { loaded, open_failed, read_failed, line_too_long, not_text, bad_line, was_decreases };

struct TableLoad {
    TableStatus status = TableStatus::loaded;
    int line_number = 0;         // the offending line, counted from 1
    bool lines_ignored = false;  // points stood after the last line read
    FileProblem problem;         // why the file could not be opened or read
    ShiftTable table;
};

// The table in a file's bytes; UTF-16 with a byte order mark is read as text too.
TableLoad read_shift_table(ByteReader source);
