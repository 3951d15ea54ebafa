#pragma once

// The words that ask for the usage screen where they are the whole command line:
// --help, and on Windows /? and -? as its own programs take.
bool asks_for_help(const char* argument);
