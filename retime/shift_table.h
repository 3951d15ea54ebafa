#pragma once
#include "bytes/byte_stream.h"
#include "bytes/file_problem.h"
#include "retime/shift_rule.h"

constexpr int most_table_lines = 50;

struct ShiftPoint {
    TimeValue was;
    TimeValue became;
};

struct ShiftTable {
    int count = 0;
    ShiftPoint points[most_table_lines];
};

enum class TableStatus { loaded, open_failed, read_failed, not_text, bad_line, was_decreases };

struct TableLoad {
    TableStatus status = TableStatus::loaded;
    int line_number = 0;         // the offending line, counted from 1
    bool lines_ignored = false;  // points stood after the last line read
    FileProblem problem;         // why the file could not be opened or read
    ShiftTable table;
};

// The table in a file's bytes; UTF-16 with a byte order mark is read as text too.
TableLoad read_shift_table(ByteReader source);

// Both take a table whose was times never go down, as read_shift_table makes sure.
// Each point's difference holds up to the next; nothing moves outside them.
TimeValue hard_shift(const ShiftTable& table, TimeValue start);
// The difference runs along straight lines between points.
TimeValue soft_shift(const ShiftTable& table, TimeValue start);

// A rule's own context: the table, and the segment the last start fell in,
// tried first as a script's starts mostly come in order. Only a shortcut:
// the rules give what hard_shift and soft_shift give.
struct TableRule {
    const ShiftTable* table;
    int last_segment = 0;
};

ShiftRule hard_shift_rule(TableRule& rule);
ShiftRule soft_shift_rule(TableRule& rule);
