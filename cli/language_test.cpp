#include "cli/language.h"

#include <gtest/gtest.h>

TEST(LanguageOfEnvironment, FollowsLanguageThenTheLocaleAndTakesEnglishForEveryLanguageButRussian) {
    struct Case {
        const char* language;
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language expected;
    };
    const Language ru = Language::russian, en = Language::english;
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, ru},  // no locale named: the program's own texts
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", ru},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", en},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", en},
        {nullptr, nullptr, nullptr, "ru", ru},
        {nullptr, nullptr, nullptr, "POSIX", ru},
        {nullptr, "C.UTF-8", nullptr, "en_US.UTF-8", ru},  // LC_ALL first
        {"en", "C", nullptr, nullptr, en},                 // LANGUAGE counts for a C locale too
        {"en_US:ru", nullptr, nullptr, "C.UTF-8", en},     // the default of containers and CI
        {"de", nullptr, nullptr, "C.UTF-8", ru},           // nothing of the list: the C locale's own
        {"en", nullptr, nullptr, nullptr, en},
        {nullptr, nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", en},
        {nullptr, "", "ru_RU.KOI8-R", "en_US.UTF-8", ru},  // an empty one is not set
        {"de:ru", nullptr, nullptr, "en_US.UTF-8", ru},    // no German texts: the next of the list
        {"en:ru", nullptr, nullptr, "ru_RU.UTF-8", en},
        {"de", nullptr, nullptr, "ru_RU.UTF-8", ru},      // the list gives none: the locale's
        {"fr_FR", nullptr, nullptr, "de_DE.UTF-8", en},
        {"", nullptr, nullptr, "ru_RU.CP1251", ru},
        {"ru_UA:en", nullptr, nullptr, "uk_UA.UTF-8", ru},
    };
    for (const Case& c : cases) {
        auto shown = [](const char* value) { return value == nullptr ? "(unset)" : value; };
        EXPECT_EQ(language_of_environment(c.language, c.lc_all, c.lc_messages, c.lang), c.expected)
            << "LANGUAGE=" << shown(c.language) << " LC_ALL=" << shown(c.lc_all)
            << " LC_MESSAGES=" << shown(c.lc_messages) << " LANG=" << shown(c.lang);
    }
}
