/*
 * Only the exact word counts; "--help=x" does not match.
 */
#include "cli/help_words.h"

#include <cstring>

bool asks_for_help(const char* argument) {
    return std::strcmp(argument, "--help") == 0;
}
