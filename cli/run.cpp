#include "cli/run.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/file_names.h"
#include "cli/folder_run.h"
#include "cli/help_words.h"
#include "cli/messages.h"
#include "cli/problems.h"
#include "cli/run_settings.h"
#include "cli/settle_alignment.h"
#include "cli/usage.h"
#include "bytes/background_writer.h"
#include "bytes/files.h"
#include "bytes/folders.h"
#include "bytes/interruption.h"
#include "align/alignment.h"
#include "retime/subtitle_format.h"
#include "bytes/text_encoding.h"

namespace {

const std::size_t output_block_size = 512 * 1024;

// The times as the file holds them: milliseconds, or hundredths in a format of coarser times.
WrittenTime time_in_unit_of(SubtitleFormat format, TimeValue value) {
    return format_written_time(value, shows_milliseconds(format));
}

// A point of the table, below zero with its sign.
std::string shown_point(SubtitleFormat format, TimeValue value) {
    return (value < 0 ? "-" : "") + std::string(time_in_unit_of(format, value < 0 ? -value : value).text);
}

// "00: was - became", a row a point, as -h and -s read them back.
void print_table_rows(const ShiftTable& table, SubtitleFormat format) {
    for (int i = 0; i < table.count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%02i: ", i);
        console_print_raw(Channel::report, number + shown_point(format, table.points[i].was) + " - " +
                                               shown_point(format, table.points[i].became) + "\n");
    }
}

void print_shift_table(const RunSettings& settings, SubtitleFormat format) {
    print_report(settings.rule.kind == RuleKind::hard_table ? hard_table_title : soft_table_title);
    print_table_rows(settings.rule.table, format);
    if (settings.table_lines_ignored) print_problem(table_lines_ignored_format, settings.request.name.c_str());
}

// The rates as typed: the user sees what was asked, not a reduced fraction.
void print_frame_rates(const OptionRequest& request) {
    print_report(summary_frame_rate_format, request.source_rate_text.c_str(), request.target_rate_text.c_str());
}

void print_alignment_ratio(Fraction ratio, bool listed) {
    if (!listed) {
        char factor[32];
        std::snprintf(factor, sizeof factor, "%.6f", static_cast<double>(ratio.numerator) / ratio.denominator);
        print_report(alignment_free_ratio_format, factor);
        return;
    }
    for (int i = 1; i < alignment_ratio_count; ++i) {
        const Fraction& tried = alignment_ratios[i];
        if (tried.numerator == ratio.numerator && tried.denominator == ratio.denominator) {
            print_report(summary_frame_rate_format, alignment_ratio_rates[i][0], alignment_ratio_rates[i][1]);
        }
    }
}

// What the times were lined up with, the ratio if one was found, the shifts as the rows of a
// hard table (a table file -h reads back), and how well it fits.
void print_alignment(const RunSettings& settings, SubtitleFormat format) {
    const AlignmentFound& found = settings.alignment;
    const char* reference = found.reference_name.c_str();
    switch (found.reference) {
        case ReferenceKind::subtitles: print_report(align_by_subtitles_format, reference); break;
        case ReferenceKind::subtitle_track:
            print_report(align_by_track_format, reference, found.track.number);
            console_print_text(Channel::report, (track_description(found.track) + "\n").c_str());
            break;
        case ReferenceKind::speech: print_report(align_by_speech_format, reference, found.speech_spans); break;
    }
    print_alignment_ratio(found.ratio, found.listed_ratio);
    print_report(alignment_table_title);
    print_table_rows(settings.rule.table, format);
    print_report(found.reference == ReferenceKind::speech ? alignment_speech_trust_format : alignment_trust_format,
                 found.close, found.lines, percent_of(found.close, found.lines), percent_of(found.chance, found.lines));
    if (found.outside > 0) print_report(alignment_outside_format, found.outside);
}

// What is applied to this file.
void print_summary(const RunSettings& settings, SubtitleFormat format) {
    print_report(summary_names_format, settings.input_name.c_str(), settings.output_name.c_str());
    if (settings.rule.kind == RuleKind::scaled_table) return print_alignment(settings, format);
    if (settings.rule.kind == RuleKind::scale) return print_frame_rates(settings.request);
    if (settings.rule.kind != RuleKind::constant) return print_shift_table(settings, format);
    TimeValue shift = settings.rule.shift;
    char sign = shift < 0 ? '-' : '+';
    TimeValue amount = shift < 0 ? -shift : shift;
    print_report(summary_shift_format, sign, time_in_unit_of(format, amount).text);
}

// "12, 40, 41, ...": the first untimed lines, so that they can be found.
std::string untimed_line_list(const PassReport& report) {
    std::string list;
    for (long i = 0; i < report.untimed_lines && i < listed_untimed_lines; ++i) {
        if (i > 0) list += ", ";
        list += std::to_string(report.untimed_line_numbers[i]);
    }
    if (report.untimed_lines > listed_untimed_lines) list += ", ...";
    return list;
}

void print_untimed_warning(const PassReport& report) {
    if (report.untimed_lines == 0) return;
    const Text& format = report.untimed_lines == 1 ? untimed_event_warning_format : untimed_events_warning_format;
    print_problem(format, report.untimed_lines, untimed_line_list(report).c_str());
}


// What the run may not have been meant to do.
void print_request_warnings(const RunSettings& settings) {
    if (settings.rule.kind == RuleKind::hard_table && settings.rule.table.count == 1) {
        print_problem(one_point_hard_table_warning);
    }
}

void print_clamp_warning(const PassReport& report) {
    if (report.clamped_events > 0) print_problem(clamped_events_warning_format, report.clamped_events, report.emptied_events);
}

// The output is written; 3 when not all that was asked was done.
int exit_status_of(const PassReport& report) {
    bool incomplete = report.untimed_lines > 0;
    return incomplete ? status_incomplete : EXIT_SUCCESS;
}

// Ends the pass: the output takes the result only when all of it was read and written.
void print_read_failure(const RunSettings& settings, const InputFile& input, const TextInput& text,
                        PassStatus status) {
    print_problem(text.malformed ? script_malformed_format : input_read_failed_format, settings.input_name.c_str());
    if (!text.malformed) print_read_problem(status, input.problem);
}

// The input was not read to its end.
bool read_in_part(PassStatus status) {
    return status == PassStatus::read_failed || status == PassStatus::line_too_long;
}

// The output keeps the input's format whatever it is called, so a name that says another is a slip.
SubtitleFormat format_of_extension(const std::string& name) {
    return format_named_by(extension_of(name));
}

// An output's extension that repeats the input's (a folder's files keep their names) was
// wrong in the input already: only another one is the slip of a name chosen for the output.
void print_output_name_warning(const RunSettings& settings, SubtitleFormat format) {
    SubtitleFormat named = format_of_extension(settings.output_name);
    if (named == SubtitleFormat::none || named == format || named == format_of_extension(settings.input_name)) return;
    print_problem(output_name_other_format_format, settings.output_name.c_str(), format_entry(named).name,
                  format_entry(format).name);
}

int finish_pass(const RunSettings& settings, SubtitleFormat format, const InputFile& input, OutputFile& output,
                const TextInput& text, const PassReport& report) {
    if (read_in_part(report.status)) {
        abandon_output_file(output);
        print_read_failure(settings, input, text, report.status);
        return status_failed;
    }
    // A script's events may come after any header, so a file with sections and none of them
    // is known to be no subtitle file only once it has all been read.
    if (report.no_events_section && report.status == PassStatus::finished) {
        abandon_output_file(output);
        print_problem(not_subtitles_format, settings.input_name.c_str());
        print_problem(reason_no_events_text);
        return status_failed;
    }
    if (report.status == PassStatus::write_failed || !commit_output_file(output)) {
        abandon_output_file(output);
        // A reader that has gone wants no more: the run stops without a word, as the pipe's other programs do.
        if (output.problem.kind == FileProblemKind::closed_pipe) return status_failed;
        print_problem(output_write_failed_format, settings.output_name.c_str());
        print_file_problem(output.problem);
        return status_failed;
    }
    print_request_warnings(settings);
    if (report.frame_rate_assumed) print_problem(frame_rate_assumed_warning_text);
    print_output_name_warning(settings, format);
    print_untimed_warning(report);
    print_clamp_warning(report);
    return exit_status_of(report);
}

bool open_input(const std::string& name, InputFile& input) {
    return names_standard_input(name) ? open_standard_input(input) : open_input_file(name, input);
}

bool create_output(const std::string& name, OutputFile& output) {
    return names_standard_output(name) ? create_standard_output(output) : create_output_file(name, output);
}

// The input read far enough to know that it holds subtitles. False, with the
// reason printed and the input closed, when it cannot be read or holds none.
bool open_subtitles(const RunSettings& settings, InputFile& input, SubtitleInput& subtitles) {
    if (!open_input(settings.input_name, input)) {
        print_problem(input_open_failed_format, settings.input_name.c_str());
        print_file_problem(input.problem);
        return false;
    }
    bool opened = open_subtitle_input(subtitles, input_file_reader(input));
    if (opened && subtitles.format != SubtitleFormat::none) return true;
    close_input_file(input);
    if (!opened) {
        print_read_failure(settings, input, subtitles.start.text, PassStatus::read_failed);
        return false;
    }
    print_problem(not_subtitles_format, settings.input_name.c_str());
    print_no_subtitles_reason(subtitles.why);
    return false;
}

// The format of the file the output would replace; none when there is none, or it holds no subtitles.
SubtitleFormat format_of_existing(const OutputFile& output) {
    InputFile existing;
    if (output.temporary.empty() || !open_input_file(output.target, existing)) return SubtitleFormat::none;
    std::unique_ptr<SubtitleInput> subtitles = new_subtitle_input();
    bool opened = open_subtitle_input(*subtitles, input_file_reader(existing));
    close_input_file(existing);
    return opened ? subtitles->format : SubtitleFormat::none;
}

// Two files of different formats named together are what dropping two files on
// the program gives, not a wish to turn one into the other: the second stays.
bool output_may_be_replaced(const RunSettings& settings, const OutputFile& output, SubtitleFormat input_format) {
    SubtitleFormat existing = format_of_existing(output);
    if (existing == SubtitleFormat::none || existing == input_format) return true;
    print_problem(other_format_output_format, settings.output_name.c_str(), format_entry(existing).name,
                  format_entry(input_format).name);
    return false;
}

// A device or a pipe cannot be taken back: a script that turns out to have no events
// section is looked through before anything goes there. Standard input is read once only.
bool script_has_events(const RunSettings& settings, const OutputFile& output, SubtitleFormat format) {
    if (!output.temporary.empty() || format != SubtitleFormat::script || names_standard_input(settings.input_name)) {
        return true;
    }
    InputFile again;
    if (!open_input_file(settings.input_name, again)) return true;  // the pass reports what fails
    bool has_events = script_has_events_section(input_file_reader(again));
    close_input_file(again);
    if (has_events) return true;
    print_problem(not_subtitles_format, settings.input_name.c_str());
    print_problem(reason_no_events_text);
    return false;
}

}  // namespace

int retime_settled_file(RunSettings& settings) {
    InputFile input;
    std::unique_ptr<SubtitleInput> subtitles = new_subtitle_input();
    if (!open_subtitles(settings, input, *subtitles)) return status_failed;
    OutputFile output;
    if (!create_output(settings.output_name, output)) {
        close_input_file(input);
        print_problem(output_open_failed_format, settings.output_name.c_str());
        print_file_problem(output.problem);
        return status_failed;
    }
    if (!output_may_be_replaced(settings, output, subtitles->format) ||
        !script_has_events(settings, output, subtitles->format)) {
        abandon_output_file(output);
        close_input_file(input);
        return status_failed;
    }
    fit_rule_to_format(settings, subtitles->format);
    print_summary(settings, subtitles->format);
    TextOutput text_out;
    BackgroundWriter background;
    ByteWriter file = start_background_writer(background, output_file_writer(output), output_block_size);
    PassReport report = rewrite_subtitle_file(*subtitles, text_output_writer(text_out, file, subtitles->start.encoding),
                                              settings.rule, settings.side_by_side ? 0 : -1);
    if (!finish_background_writer(background)) report.status = PassStatus::write_failed;
    close_input_file(input);
    return finish_pass(settings, subtitles->format, input, output, subtitles->start.text, report);
}

namespace {

// Only the mapping: found and shown, the input opened to know its format, nothing written.
int check_alignment(RunSettings& settings) {
    InputFile input;
    std::unique_ptr<SubtitleInput> subtitles = new_subtitle_input();
    if (!open_subtitles(settings, input, *subtitles)) return status_failed;
    close_input_file(input);
    if (!settle_option(settings)) return status_failed;
    fit_rule_to_format(settings, subtitles->format);
    print_report(summary_input_format, settings.input_name.c_str());
    print_alignment(settings, subtitles->format);
    print_report(alignment_checked_text);
    return EXIT_SUCCESS;
}

void print_name_like_option(const Text& format, const char* name) {
    print_problem(format, name);
    std::string apart = name_apart_from_options(name);
    if (!apart.empty()) print_problem(name_apart_from_options_format, apart.c_str());
}

// "'-x', '-y'"
std::string quoted_list(int from, int argument_count, char** arguments) {
    std::string list;
    for (int i = from; i < argument_count; ++i) {
        if (i > from) list += ", ";
        list += std::string("'") + arguments[i] + "'";
    }
    return list;
}

// False when the command line is one the run must not act on; the reason has been printed.
bool command_line_accepted(int argument_count, char** arguments) {
    CommandCheck check = check_command_line(argument_count, arguments, started_in_own_console());
    switch (check.slip) {
        case CommandSlip::none: return true;
        case CommandSlip::input_like_option:
            print_name_like_option(input_like_option_format, arguments[check.at]);
            break;
        case CommandSlip::output_like_option:
            print_name_like_option(output_like_option_format, arguments[check.at]);
            break;
        case CommandSlip::extra_arguments:
            print_problem(extra_arguments_format, quoted_list(check.at, argument_count, arguments).c_str());
            break;
        case CommandSlip::value_apart: {
            const char* option = arguments[check.at - 1];
            print_problem(*option_without_value(option)->written_apart,
                          value_written_together(option, arguments[check.at]).c_str());
            break;
        }
        case CommandSlip::unknown_option: print_problem(unknown_option_format, arguments[check.at]); break;
        case CommandSlip::outside_console: print_problem(outside_console_text); break;
    }
    console_flush();
    return false;
}

// Memory the machine does not give (a long line rebuilt, a small ulimit -v) ends the run with
// its reason, the temporary file removed, rather than in an abort that leaves it.
void stop_for_memory() {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {  // saying it may need memory too
        capture_console(nullptr);  // on a folder's thread, what it kept would end with the run unsaid
        print_problem(out_of_memory_text);
        console_flush();
        if (started_in_own_console()) wait_with_prompt(Channel::problems);
        end_run_now(status_failed);
    }
    // Another thread is saying it and ends the run once it has.
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

int run_command(int argument_count, char** arguments) {
    if (argument_count == 2 && asks_for_help(arguments[1])) {
        show_usage(false);
        return EXIT_SUCCESS;
    }
    if (argument_count == 2 && std::strcmp(arguments[1], "--version") == 0) {
        console_print_raw(Channel::report, "Vaxlim " VAXLIM_VERSION "\n");
        console_flush();
        return EXIT_SUCCESS;
    }
    if (argument_count < 3) {
        show_usage(true);
        return status_usage;
    }
    RunSettings settings;
    settings.input_name = arguments[1];
    if (is_alignment_check(argument_count, arguments)) {
        settings.request = parse_option(arguments[2]);
        if (!has_name_it_needs(settings.request)) return status_failed;
        int status = check_alignment(settings);
        console_flush();
        return status;
    }
    if (!command_line_accepted(argument_count, arguments)) return status_failed;
    settings.output_name = arguments[2];
    // Standard output carries the subtitles and nothing else.
    if (names_standard_output(settings.output_name)) report_to_standard_error();
    settings.request = parse_option(argument_count > 3 ? arguments[3] : nullptr);
    if (!has_name_it_needs(settings.request)) return status_failed;
    if (is_folder(settings.input_name)) {
        int status = run_folder(settings);
        console_flush();
        return status;
    }
    if (!settle_option(settings)) return status_failed;
    int status = retime_settled_file(settings);
    console_flush();
    return status;
}

}  // namespace

int run(int argument_count, char** arguments) {
    std::set_new_handler(stop_for_memory);
    start_console();
    int status = run_command(argument_count, arguments);
    // A window of its own closes with the program: whatever it printed must be read first.
    if (started_in_own_console()) wait_with_prompt(status == status_failed ? Channel::problems : Channel::report);
    return status;
}
