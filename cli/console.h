#pragma once
#include <string>

// The program's texts are UTF-8 in the source; the console may want another
// encoding. Everything shown goes to standard output.

// Sets up the conversion once, before anything is printed.
void start_console();

// A text of the program in the console's encoding.
std::string to_console_text(const char* text);

// A file name as typed, in the form the console shows it.
std::string console_name(const std::string& name);

// Prints a format of the program, converted before its arguments go in.
void console_print(const char* format, ...);

// Prints a text of the program, converted.
void console_print_text(const char* text);

// Prints plain ASCII as it is.
void console_print_raw(const std::string& text);

void console_flush();

// True when standard output is a terminal someone may be reading, not a file or a pipe.
bool standard_output_is_terminal();
