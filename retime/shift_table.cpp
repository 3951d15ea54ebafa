#include "retime/shift_table.h"

#include <algorithm>
#include <cstring>

#include "bytes/line_reader.h"
#include "bytes/text_encoding.h"

namespace {

const std::size_t table_block_size = 4096;
const std::size_t became_column = 13;
const std::size_t point_line_length = became_column + time_code_length;

bool holds_point(const Line& line) {
    return line.length >= point_line_length && is_time_code(line.text) && is_time_code(line.text + became_column);
}

// Notepad starts the file with a byte order mark; the first line is read past it.
void skip_byte_order_mark(Line& line) {
    if (line.length >= 3 && std::memcmp(line.text, "\xEF\xBB\xBF", 3) == 0) {
        line.text += 3;
        line.length -= 3;
    }
}

// Lines after the last one read matter only when a point was lost with them.
bool has_more_points(LineReader& reader) {
    Line line;
    while (read_line(reader, line) == LineStatus::line) {
        if (!is_blank_text(line.text, line.length)) return true;
    }
    return false;
}

// False with the status set when the line spoils the table.
bool add_point(TableLoad& load, const Line& line, int line_number) {
    if (!holds_point(line)) {
        load.status = TableStatus::bad_line;
        load.line_number = line_number;
        return false;
    }
    ShiftPoint point{parse_time_code(line.text), parse_time_code(line.text + became_column)};
    ShiftTable& table = load.table;
    if (table.count > 0 && point.was < table.points[table.count - 1].was) {
        load.status = TableStatus::was_decreases;
        load.line_number = line_number;
        return false;
    }
    table.points[table.count++] = point;
    return true;
}

TimeValue difference(const ShiftPoint& point) {
    return point.became - point.was;
}

}  // namespace

TableLoad read_shift_table(ByteReader source) {
    TableLoad load;
    TextInput text;
    if (!start_text_input(text, source)) {
        load.status = TableStatus::read_failed;
        return load;
    }
    LineReader reader = make_line_reader(text_input_reader(text), table_block_size);
    Line line;
    LineStatus status = LineStatus::end;
    int line_number = 0;
    while (line_number < most_table_lines && (status = read_line(reader, line)) == LineStatus::line) {
        if (++line_number == 1) skip_byte_order_mark(line);
        if (!is_blank_text(line.text, line.length) && !add_point(load, line, line_number)) return load;
    }
    if (line_number == most_table_lines) load.lines_ignored = has_more_points(reader);
    if (status == LineStatus::failed || reader.failed) {
        load.status = text.malformed ? TableStatus::not_text : TableStatus::read_failed;
    }
    return load;
}

namespace {

// The first segment i with was[i] <= start <= was[i + 1], or -1. As the was
// times never go down, that is the one ending at the first point not before
// the start, or the first segment when the start is its first point.
int matching_segment(const ShiftTable& table, TimeValue start) {
    const ShiftPoint* end = table.points + table.count;
    const ShiftPoint* next = std::lower_bound(table.points, end, start,
                                              [](const ShiftPoint& point, TimeValue time) { return point.was < time; });
    int i = next == table.points ? 0 : static_cast<int>(next - table.points) - 1;
    if (i + 1 >= table.count || table.points[i].was > start || start > table.points[i + 1].was) return -1;
    return i;
}

// The same, trying the last start's segment first.
int remembered_segment(TableRule& rule, TimeValue start) {
    const ShiftTable& table = *rule.table;
    int last = rule.last_segment;
    // With was[i] < start <= was[i + 1], i is the segment the search finds.
    if (last + 1 < table.count && table.points[last].was < start && start <= table.points[last + 1].was) return last;
    int i = matching_segment(table, start);
    if (i >= 0) rule.last_segment = i;
    return i;
}

TimeValue hard_shift_in(const ShiftTable& table, int segment) {
    return segment < 0 ? 0 : difference(table.points[segment]);
}

// Between two points, along the straight line through them.
TimeValue soft_shift_in(const ShiftTable& table, int i, TimeValue start) {
    const ShiftPoint* points = table.points;
    double q = static_cast<double>(points[i + 1].became - points[i].became) * static_cast<double>(start - points[i].was);
    q = q / static_cast<double>(points[i + 1].was - points[i].was);
    q = q + points[i].became;
    q = q - start;
    return static_cast<TimeValue>(q);  // toward zero
}

// Outside the points, the nearest one's difference; false when the start lies between them.
bool soft_shift_outside(const ShiftTable& table, TimeValue start, TimeValue& shift) {
    int last = table.count - 1;
    if (table.count == 0) shift = 0;
    else if (start <= table.points[0].was) shift = difference(table.points[0]);
    else if (start >= table.points[last].was) shift = difference(table.points[last]);
    else return false;
    return true;
}

TimeValue hard_rule(void* context, TimeValue start) {
    TableRule& rule = *static_cast<TableRule*>(context);
    return hard_shift_in(*rule.table, remembered_segment(rule, start));
}

TimeValue soft_rule(void* context, TimeValue start) {
    TableRule& rule = *static_cast<TableRule*>(context);
    TimeValue shift;
    if (soft_shift_outside(*rule.table, start, shift)) return shift;
    return soft_shift_in(*rule.table, remembered_segment(rule, start), start);
}

}  // namespace

TimeValue hard_shift(const ShiftTable& table, TimeValue start) {
    return hard_shift_in(table, matching_segment(table, start));
}

TimeValue soft_shift(const ShiftTable& table, TimeValue start) {
    TimeValue shift;
    if (soft_shift_outside(table, start, shift)) return shift;
    return soft_shift_in(table, matching_segment(table, start), start);
}

ShiftRule hard_shift_rule(TableRule& rule) {
    return ShiftRule{hard_rule, &rule};
}

ShiftRule soft_shift_rule(TableRule& rule) {
    return ShiftRule{soft_rule, &rule};
}
