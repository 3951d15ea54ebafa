/*
 * Tries each accepted word in turn, matching the whole argument exactly.
 */
#include "cli/help_words.h"

#include <cstring>
#include <initializer_list>

bool asks_for_help(const char* argument) {
    for (const char* word : {"--help", "/?", "-?"}) {
        if (std::strcmp(argument, word) == 0) return true;
    }
    return false;
}
