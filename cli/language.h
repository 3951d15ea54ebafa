#pragma once
#include "cli/messages.h"

// The language of the messages by gettext's rules, the variables null where unset:
// the locale of the messages is the first set of LC_ALL, LC_MESSAGES and LANG; C or
// POSIX (or none) keeps the program's own Russian, and LANGUAGE is then ignored.
// Otherwise LANGUAGE's list is tried in turn, then the locale: Russian gives
// Russian, English and every other language English. An entry of LANGUAGE in
// neither is passed over, as gettext passes over a language it has no texts for.
Language language_of_environment(const char* language_list, const char* lc_all, const char* lc_messages,
                                 const char* lang);

// The user's language: the environment on Linux, the interface language on Windows.
Language user_language();
