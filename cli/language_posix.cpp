/*
 * Hands over the variables as getenv gives them, null where unset.
 */
#include <cstdlib>

#include "cli/language.h"

Language user_language() {
    return language_of_environment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                   std::getenv("LANG"));
}
