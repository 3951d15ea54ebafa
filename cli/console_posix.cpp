#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <mutex>
#include <unistd.h>

#include "cli/console.h"
#include "cli/console_platform.h"

namespace {

iconv_t converter = reinterpret_cast<iconv_t>(-1);
std::mutex converting;  // one converter, and files are worked on side by side

bool is_utf8_or_plain(const char* codeset) {
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
           std::strcmp(codeset, "ASCII") == 0;
}

// The name of the locale whose encoding the console speaks, as setlocale
// takes it from the environment; none when it is not set.
const char* encoding_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') return name;
    }
    return nullptr;
}

bool names_utf8(const char* name) {
    return std::strstr(name, ".UTF-8") != nullptr || std::strstr(name, ".utf8") != nullptr ||
           std::strstr(name, ".utf-8") != nullptr || std::strstr(name, ".UTF8") != nullptr;
}

}  // namespace

void start_platform_console() {
    // With no locale, or one of UTF-8 by its name, there is nothing to convert:
    // loading the locale would only cost the start-up its files.
    const char* name = encoding_locale_name();
    if (name == nullptr || names_utf8(name)) return;
    std::setlocale(LC_CTYPE, "");  // only the encoding: the other categories would be read for nothing
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || is_utf8_or_plain(codeset)) return;
    std::string target = std::string(codeset) + "//TRANSLIT";
    converter = iconv_open(target.c_str(), "UTF-8");
}

// The terminal sends names in its own encoding, so texts are converted before they go in.
std::string console_format(const char* text) {
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::lock_guard<std::mutex> held(converting);
    std::string result;
    char* in = const_cast<char*>(text);
    std::size_t in_left = std::strlen(text);
    char chunk[256];
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
        char* out = chunk;
        std::size_t out_left = sizeof chunk;
        std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        result.append(chunk, static_cast<std::size_t>(out - chunk));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A character the console cannot show: a question mark in its place.
            result.push_back('?');
            ++in;
            --in_left;
        }
    }
    return result;
}

// Left to the locales the user set: what the terminal's encoding lacks is transliterated.
bool console_shows(const char*) {
    return true;
}

void write_console(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool stream_is_terminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

// A file manager here gives a program no terminal of its own to tell this by.
bool started_in_own_console() {
    return false;
}
