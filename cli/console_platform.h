#pragma once
// What each platform does for console.cpp, one file per platform.
#include <cstdio>
#include <string>

// Sets up the conversion once.
void start_platform_console();
// A text of the program in the form the arguments of a format go into: in the
// console's encoding where names come that way, else as it is.
std::string console_format(const char* text);
// False when the console's encoding has no characters for some of the text, so
// that it would come out as question marks.
bool console_shows(const char* text);
// Writes a formatted text to standard output or standard error, converting what is still to be converted.
void write_console(std::FILE* stream, const std::string& text);
bool stream_is_terminal(std::FILE* stream);
