/*
 * Formats the program's messages and sends them to standard output or standard error by channel.
 * Texts pass through console_format and then write_console, whose work depends on the platform.
 * One flag, once set, moves the report to standard error for every later call.
 */
#include "cli/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cli/console_platform.h"
#include "cli/language.h"

namespace {

bool report_on_standard_error = false;

std::FILE* stream_of(Channel channel) {
    return channel == Channel::problems || report_on_standard_error ? stderr : stdout;
}

// What went to standard output before comes first, as it was printed first.
void write_to(Channel channel, const std::string& text) {
    // Standard output may be buffered, so without the flush an error could appear ahead of an
    // earlier report.
    std::FILE* stream = stream_of(channel);
    if (stream == stderr) std::fflush(stdout);
    write_console(stream, text);
}

}  // namespace

void start_console() {
    start_platform_console();
    choose_language(user_language());
}

void report_to_standard_error() {
    report_on_standard_error = true;
}

void console_print(Channel channel, const char* format, ...) {
    std::string converted = console_format(format);
    va_list arguments;
    va_start(arguments, format);
    // The measuring call uses up its argument list, so the second call needs a copy of its own.
    va_list again;
    va_copy(again, arguments);
    int size = std::vsnprintf(nullptr, 0, converted.c_str(), arguments);
    va_end(arguments);
    // One more byte for the terminator, dropped again below; a failed measurement, a negative
    // size, gives an empty text.
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
    std::vsnprintf(text.data(), text.size(), converted.c_str(), again);
    va_end(again);
    write_to(channel, std::string(text.data(), text.size() - 1));
}

void console_print_text(Channel channel, const char* text) {
    write_to(channel, console_format(text));
}

void console_print_raw(Channel channel, const std::string& text) {
    write_to(channel, text);
}

// ASCII only, so it goes out as it is on every console.
void console_progress(int percent) {
    if (!stream_is_terminal(stderr)) return;
    std::fprintf(stderr, "\r%3d %%", percent);
    std::fflush(stderr);
}

void console_progress_done() {
    // Six blanks cover the five columns of a percentage such as " 42 %".
    if (stream_is_terminal(stderr)) std::fputs("\r      \r", stderr);
}

void console_flush() {
    std::fflush(stdout);
    std::fflush(stderr);
}

bool channel_is_terminal(Channel channel) {
    return stream_is_terminal(stream_of(channel));
}
