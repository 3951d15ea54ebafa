/*
 * Converts between UTF-8 and UTF-16 with two calls each way: the first only measures, the second
 * fills a string of that size. The length is passed explicitly, so no terminator is counted; a
 * size of 0 skips the second call.
 */
#pragma once
// Names and texts are UTF-8 inside the program; Windows takes them as UTF-16.
#include <windows.h>

#include <string>

inline std::wstring wide_text(const std::string& text) {
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

inline std::string utf8_text(const std::wstring& wide) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size, nullptr, nullptr);
    return text;
}
