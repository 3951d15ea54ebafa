#pragma once
// What the unit tests of cli/ read of the documents a user reads: files whole, and
// the manual pages' source as the reader sees its text.
#include <cstdio>
#include <string>

inline std::string read_whole(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    std::fclose(file);
    return text;
}

// The glyph groff shows for a \(xx the manual pages use; the name itself for any other.
inline std::string named_glyph(const std::string& name) {
    const char* const glyphs[][2] = {{"aq", "'"}, {"em", "\xE2\x80\x94"}, {"Fo", "\xC2\xAB"}, {"Fc", "\xC2\xBB"},
                                     {"lq", "\xE2\x80\x9C"}, {"rq", "\xE2\x80\x9D"}, {"bu", "\xE2\x80\xA2"},
                                     {"mu", "\xC3\x97"}, {"di", "\xC3\xB7"}};
    for (const auto& glyph : glyphs) {
        if (name == glyph[0]) return glyph[1];
    }
    return name;
}

// The text a reader sees: "\-" is a dash, "\(aq" a quote, "\~" a space, "\e" a backslash,
// and font changes ("\fB"), "\&" and "\%" are not shown.
inline std::string without_man_escapes(const std::string& source) {
    std::string text;
    for (std::size_t at = 0; at < source.size(); ++at) {
        char next = at + 1 < source.size() ? source[at + 1] : '\0';
        if (source[at] != '\\' || next == '\0') {
            text += source[at];
        } else if (next == '-') {
            text += '-';
            ++at;
        } else if (next == '&' || next == '%') {
            ++at;
        } else if (next == '~' || next == ' ') {
            text += ' ';
            ++at;
        } else if (next == 'e') {
            text += '\\';
            ++at;
        } else if (next == 'f' && at + 2 < source.size()) {
            at += 2;
        } else if (next == '(' && at + 3 < source.size()) {
            text += named_glyph(source.substr(at + 2, 2));
            at += 3;
        } else {
            text += source[at];
        }
    }
    return text;
}
