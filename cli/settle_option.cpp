/*
 * Turns the run's parsed request into settings.rule, the rule by which times are moved.
 * settle_option picks a helper by the request's kind; the helper either settles the rule and
 * returns true, or prints the reason and returns false. The video and table helpers use the
 * request's name unchecked, so has_name_it_needs has to pass first. fit_rule_to_format rewrites a
 * rule that is already there, so it comes after settle_option.
 */
#include <string>

#include "bytes/files.h"
#include "cli/console.h"
#include "cli/messages.h"
#include "cli/problems.h"
#include "cli/run_settings.h"
#include "cli/settle_alignment.h"
#include "video/video_probe.h"

namespace {

TimeValue signed_shift(bool backward, TimeValue amount) {
    return backward ? -amount : amount;
}

bool settle_time_shift(RunSettings& settings) {
    if (!settings.request.valid) {
        print_problem(bad_time_shift_format, settings.request.argument.c_str());
        return false;
    }
    settings.rule = constant_shift_rule(signed_shift(settings.request.backward, settings.request.shift));
    return true;
}

bool settle_video_shift(RunSettings& settings) {
    const char* name = settings.request.name.c_str();
    VideoProbe probe = probe_video_duration(name);
    if (probe.status != VideoStatus::found) {
        print_problem(video_open_failed_format, name);
        print_video_problem(probe);
        return false;
    }
    settings.rule = constant_shift_rule(signed_shift(settings.request.backward, probe.duration));
    return true;
}

TableLoad load_table_file(const std::string& name) {
    InputFile file;
    if (!open_input_file(name, file)) {
        // The file did not open, so this path returns without closing it; the problem is copied
        // out because file ends with this function.
        TableLoad load;
        load.status = TableStatus::open_failed;
        load.problem = file.problem;
        return load;
    }
    TableLoad load = read_shift_table(input_file_reader(file));
    // Copied after the read, so that a problem met while reading reaches report_table_failure too,
    // not just what opening left.
    load.problem = file.problem;
    close_input_file(file);
    return load;
}

bool report_table_failure(const TableLoad& load, const char* name) {
    switch (load.status) {
        case TableStatus::loaded: return true;
        case TableStatus::open_failed: print_problem(table_open_failed_format, name); break;
        case TableStatus::read_failed: print_problem(input_read_failed_format, name); break;
        // Returns by itself because its reason is a fixed text; the cases that break get theirs
        // from load.problem below the switch.
        case TableStatus::line_too_long:
            print_problem(input_read_failed_format, name);
            print_problem(reason_line_too_long_text);
            return false;
        case TableStatus::not_text: print_problem(table_malformed_format, name); break;
        case TableStatus::bad_line: print_problem(table_bad_line_format, name, load.line_number); break;
        case TableStatus::was_decreases: print_problem(table_was_decreases_format, name, load.line_number); break;
    }
    print_file_problem(load.problem);
    return false;
}

bool settle_table(RunSettings& settings) {
    const std::string& name = settings.request.name;
    TableLoad load = load_table_file(name);
    if (!report_table_failure(load, name.c_str())) return false;
    // Kept even when the table turns out empty and the rule is left as it was.
    settings.table_lines_ignored = load.lines_ignored;
    // An empty table moves nothing, and says so as a shift of nothing would.
    if (load.table.count > 0) {
        bool soft = settings.request.kind == OptionKind::soft_table;
        settings.rule = soft ? soft_table_rule(load.table) : hard_table_rule(load.table);
    }
    return true;
}

bool settle_frame_rate(RunSettings& settings) {
    if (!settings.request.valid) {
        print_problem(bad_frame_rate_format, settings.request.argument.c_str());
        return false;
    }
    settings.rule = frame_rate_rule(settings.request.source_rate, settings.request.target_rate);
    return true;
}

}  // namespace

// For these four kinds a request that is not valid is reported as a missing name. Other kinds pass
// here whatever their validity; the time shift and frame rate helpers check it themselves.
bool has_name_it_needs(const OptionRequest& request) {
    bool needs_name = request.kind == OptionKind::video_shift || request.kind == OptionKind::soft_table ||
                      request.kind == OptionKind::hard_table || request.kind == OptionKind::align;
    if (!needs_name || request.valid) return true;
    print_problem(name_missing_format, request.argument.c_str());
    return false;
}

bool settle_option(RunSettings& settings) {
    switch (settings.request.kind) {
        case OptionKind::time_shift: return settle_time_shift(settings);
        case OptionKind::video_shift: return settle_video_shift(settings);
        case OptionKind::soft_table:
        case OptionKind::hard_table: return settle_table(settings);
        case OptionKind::frame_rate: return settle_frame_rate(settings);
        case OptionKind::align: return settle_alignment(settings);
        // No rule to settle is no failure: settings.rule stays untouched and the run goes on.
        case OptionKind::none:
        case OptionKind::unknown: break;
    }
    return true;
}

// A format of coarser times than milliseconds (a script's hundredths, MPL2's tenths)
// gets a shift it can show; a video's running time counts whole units of it, as it
// counts whole milliseconds, and the rest is rounded.
void fit_rule_to_format(RunSettings& settings, SubtitleFormat format) {
    TimeValue unit = format_entry(format).unit;
    if (unit == millisecond_unit) return;
    if (settings.request.kind == OptionKind::video_shift) {
        // Dividing first drops the part below a unit, towards zero, so both directions move by the
        // same amount: with a unit of 10, 12345 becomes 12340 and -12345 becomes -12340.
        settings.rule.shift = settings.rule.shift / unit * unit;
        return;
    }
    settings.rule = rule_in_unit(settings.rule, unit);
}
