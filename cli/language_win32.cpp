#include <windows.h>

#include "cli/language.h"

// The language the user reads Windows in, whatever the formats of the region.
Language user_language() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::russian : Language::english;
}
