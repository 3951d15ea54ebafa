#pragma once
#include <string>

#include "cli/messages.h"

// The program's texts are UTF-8 in the source; the console may want another
// encoding. File names are shown as they came on the command line.
//
// The report (the summary, the usage screen) goes to standard output, warnings and
// errors to standard error; the report too once standard output carries subtitles.

enum class Channel { report, problems };

// Sets up the conversion and the language once, before anything is printed.
void start_console();

// From now on the report goes to standard error.
void report_to_standard_error();

// Prints a format of the program, converted before its arguments go in where
// names come in the console's encoding.
void console_print(Channel channel, const char* format, ...);

// Prints a text of the program, converted.
void console_print_text(Channel channel, const char* text);

// Prints plain ASCII as it is.
void console_print_raw(Channel channel, const std::string& text);

void console_flush();

// A percentage on one line of the error stream while a long step goes on, only
// where that stream is a terminal; done clears the line.
void console_progress(int percent);
void console_progress_done();

// What one file's work printed, kept apart while files are worked on side by side.
struct ConsoleCapture {
    std::string report;
    std::string problems;
};

// From now on what this thread prints goes into the capture, converted as it would
// reach the console, and no percentage is shown; null: to the console again.
void capture_console(ConsoleCapture* capture);

// A line of the error stream of a terminal that is written over as it changes;
// done clears it.
void console_status(const char* format, ...);
void console_status_done();

// True when what goes to the channel reaches a terminal someone may be reading, not a file or a pipe.
bool channel_is_terminal(Channel channel);

// True when the program has a console of its own and writes to it: started from a
// file manager (files dropped on it), not from a console someone typed in.
bool started_in_own_console();

// The texts of the program in the chosen language.
template <typename... Values>
void print_report(const Text& format, Values... values) {
    console_print(Channel::report, words(format), values...);
}

template <typename... Values>
void print_problem(const Text& format, Values... values) {
    console_print(Channel::problems, words(format), values...);
}
