#include "retime/shift_table.h"

#include <memory>

#include "bytes/line_reader.h"
#include "bytes/text_encoding.h"
#include "retime/blanks.h"

namespace {

const std::size_t table_block_size = 4096;
const std::size_t became_column = 13;
const std::size_t point_line_length = became_column + time_code_length;


// Lines after the last one read matter only when a point was lost with them.
bool has_more_points(LineReader& reader) {
    Line line;
    while (read_line(reader, line) == LineStatus::line) {
        if (!is_blank_text(line.text, line.length)) return true;
    }
    return false;
}

// Units too: "2.5s", "800ms".
bool is_time_character(char c) {
    return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',' || c == 'm' || c == 's';
}

// The time that starts at `at`, read up to the first character no time has.
bool take_time(const char* text, std::size_t length, std::size_t& at, TimeValue& value) {
    std::size_t start = at;
    while (at < length && is_time_character(text[at])) ++at;
    return read_written_time(text + start, at - start, value);
}

// "was becomes": the times as -t takes them, apart by blanks, '-' or '->' (with
// blanks around or not); a blank after the second starts a comment.
bool read_written_point(const char* text, std::size_t length, ShiftPoint& point) {
    std::size_t at = skip_blanks(text, length, 0);
    if (!take_time(text, length, at, point.was)) return false;
    std::size_t gap = at;
    at = skip_blanks(text, length, at);
    if (at < length && text[at] == '-') {
        at += at + 1 < length && text[at + 1] == '>' ? 2 : 1;
        at = skip_blanks(text, length, at);
    }
    if (at == gap || !take_time(text, length, at, point.became)) return false;
    return at == length || is_blank(text[at]);
}

// The fixed columns tables had before: was in the first ten characters, becomes in
// characters 14 to 23, only the digit places read, anything after them a comment.
bool read_point_in_columns(const char* text, std::size_t length, ShiftPoint& point) {
    return length >= point_line_length && read_time_code(text, point.was) &&
           read_time_code(text + became_column, point.became);
}

// False with the status set when the line spoils the table.
bool add_point(TableLoad& load, const Line& line, int line_number) {
    ShiftPoint point;
    if (!read_written_point(line.text, line.length, point) && !read_point_in_columns(line.text, line.length, point)) {
        load.status = TableStatus::bad_line;
        load.line_number = line_number;
        return false;
    }
    ShiftTable& table = load.table;
    if (table.count > 0 && point.was < table.points[table.count - 1].was) {
        load.status = TableStatus::was_decreases;
        load.line_number = line_number;
        return false;
    }
    table.points[table.count++] = point;
    return true;
}

}  // namespace

TableLoad read_shift_table(ByteReader source) {
    TableLoad load;
    auto start = std::make_unique<TextStart>();
    if (!start_text(*start, source)) {
        load.status = TableStatus::read_failed;
        return load;
    }
    const TextInput& text = start->text;
    LineReader reader = make_line_reader(text_reader(*start), table_block_size);
    Line line;
    LineStatus status = LineStatus::end;
    int line_number = 0;
    while (line_number < most_table_lines && (status = read_line(reader, line)) == LineStatus::line) {
        if (++line_number == 1) line = line_past_mark(line);  // Notepad starts the file with one
        if (!is_blank_text(line.text, line.length) && !add_point(load, line, line_number)) return load;
    }
    if (line_number == most_table_lines) load.lines_ignored = has_more_points(reader);
    if (status == LineStatus::failed || reader.failed) {
        load.status = text.malformed                         ? TableStatus::not_text
                      : reader.fault == LineFault::too_long ? TableStatus::line_too_long
                                                            : TableStatus::read_failed;
    }
    return load;
}
