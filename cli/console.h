#pragma once
#include <string>

// The program's texts are UTF-8 in the source; the console may want another
// encoding. Everything shown goes to standard output. File names are shown as
// they came on the command line.

// Sets up the conversion once, before anything is printed.
void start_console();

// Prints a format of the program, converted before its arguments go in where
// names come in the console's encoding.
void console_print(const char* format, ...);

// Prints a text of the program, converted.
void console_print_text(const char* text);

// Prints plain ASCII as it is.
void console_print_raw(const std::string& text);

void console_flush();

// A percentage on one line of the error stream while a long step goes on, only
// where that stream is a terminal; done clears the line.
void console_progress(int percent);
void console_progress_done();

// True when standard output is a terminal someone may be reading, not a file or a pipe.
bool standard_output_is_terminal();

// True when the program has a console of its own and writes to it: started from a
// file manager (files dropped on it), not from a console someone typed in.
bool started_in_own_console();
