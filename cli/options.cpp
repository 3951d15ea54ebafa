#include <cstring>

#include "cli/console.h"
#include "cli/messages.h"
#include "cli/problems.h"
#include "cli/run_settings.h"
#include "video/video_probe.h"

namespace {

const std::size_t time_option_length = 3 + time_code_length;

TimeValue signed_shift(char sign, TimeValue amount) {
    return sign == '-' ? -amount : amount;
}

bool decode_time_option(const char* option, RunSettings& settings) {
    if (std::strlen(option) < time_option_length || !is_time_code(option + 3)) {
        console_print(bad_time_shift_format, option);
        return false;
    }
    settings.shift = signed_shift(option[2], parse_time_code(option + 3));
    return true;
}

bool decode_video_option(const char* option, RunSettings& settings) {
    const char* name = option[2] == '\0' ? option + 2 : option + 3;
    VideoProbe probe = probe_video_duration(name);
    if (probe.status != VideoStatus::found) {
        console_print(avi_open_failed_format, name);
        print_video_problem(probe);
        return false;
    }
    settings.shift = signed_shift(option[2], probe.duration);
    return true;
}

bool report_table_failure(const TableLoad& load, const char* name) {
    switch (load.status) {
        case TableStatus::loaded: return true;
        case TableStatus::open_failed: console_print(table_open_failed_format, name); break;
        case TableStatus::read_failed: console_print(input_read_failed_format, name); break;
        case TableStatus::not_text: console_print(table_malformed_format, name); break;
        case TableStatus::bad_line: console_print(table_bad_line_format, name, load.line_number); break;
        case TableStatus::was_decreases: console_print(table_was_decreases_format, name, load.line_number); break;
    }
    print_file_problem(load.problem);
    return false;
}

bool decode_table_option(const char* option, RunSettings& settings) {
    const char* name = option + 2;
    TableLoad load = load_shift_table(name);
    if (!report_table_failure(load, name)) return false;
    settings.table = load.table;
    settings.table_lines_ignored = load.lines_ignored;
    settings.table_name = name;
    if (load.table.count > 0) settings.mode = option[1] == 's' ? ShiftMode::soft : ShiftMode::hard;
    return true;
}

}  // namespace

bool decode_option(const char* option, RunSettings& settings) {
    if (option == nullptr || option[0] != '-') return true;
    switch (option[1]) {
        case 't': return decode_time_option(option, settings);
        case 'f': return decode_video_option(option, settings);
        case 's':
        case 'h': return decode_table_option(option, settings);
        default: return true;
    }
}
