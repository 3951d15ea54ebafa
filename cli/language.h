#pragma once
#include "cli/messages.h"

// The language of the messages, the variables null where unset: LANGUAGE's list is
// tried in turn, then the locale of the messages, the first set of LC_ALL,
// LC_MESSAGES and LANG. Russian gives Russian, English and every other language
// English; C or POSIX (or no locale) keeps the program's own Russian. An entry of
// LANGUAGE in neither is passed over, as gettext passes over a language it has no
// texts for. Unlike gettext, LANGUAGE counts with a C locale too.
Language language_of_environment(const char* language_list, const char* lc_all, const char* lc_messages,
                                 const char* lang);

// The user's language: the environment on Linux, the interface language on Windows.
Language user_language();
