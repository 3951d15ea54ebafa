#include "cli/language.h"

#include <cstring>
#include <string>

namespace {

bool is_set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// "ru_RU.UTF-8", "ru@latin", "ru": the part before the territory, the codeset and the modifier.
std::string language_part(const std::string& name) {
    return name.substr(0, name.find_first_of("_.@"));
}

bool is_plain_locale(const std::string& name) {
    return name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0;
}

}  // namespace

Language language_of_environment(const char* language_list, const char* lc_all, const char* lc_messages,
                                 const char* lang) {
    // LANGUAGE first even for a C locale, which containers and CI set by default: whoever
    // set it asked for that language.
    if (is_set(language_list)) {
        std::string list = language_list;
        for (std::size_t from = 0; from <= list.size();) {
            std::size_t colon = list.find(':', from);
            if (colon == std::string::npos) colon = list.size();
            std::string entry = language_part(list.substr(from, colon - from));
            if (entry == "ru") return Language::russian;
            if (entry == "en") return Language::english;
            from = colon + 1;
        }
    }
    const char* locale = is_set(lc_all) ? lc_all : is_set(lc_messages) ? lc_messages : lang;
    if (!is_set(locale) || is_plain_locale(locale)) return Language::russian;
    return language_part(locale) == "ru" ? Language::russian : Language::english;
}
