#include "cli/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cli/console_platform.h"

void console_print(const char* format, ...) {
    std::string converted = console_format(format);
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int size = std::vsnprintf(nullptr, 0, converted.c_str(), arguments);
    va_end(arguments);
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
    std::vsnprintf(text.data(), text.size(), converted.c_str(), again);
    va_end(again);
    write_console(std::string(text.data(), text.size() - 1));
}

void console_print_text(const char* text) {
    write_console(console_format(text));
}

void console_print_raw(const std::string& text) {
    write_console(text);
}

void console_progress(int percent) {
    if (!error_output_is_terminal()) return;
    std::fprintf(stderr, "\r%3d %%", percent);
    std::fflush(stderr);
}

void console_progress_done() {
    if (error_output_is_terminal()) std::fputs("\r      \r", stderr);
}

void console_flush() {
    std::fflush(stdout);
}
