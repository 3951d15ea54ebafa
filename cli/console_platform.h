#pragma once
// What each platform does for console.cpp, one file per platform.
#include <string>

// A text of the program in the form the arguments of a format go into: in the
// console's encoding where names come that way, else as it is.
std::string console_format(const char* text);
// Writes a formatted text, converting what is still to be converted.
void write_console(const std::string& text);
// True when the error stream is a terminal.
bool error_output_is_terminal();
