#include "cli/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cli/console_platform.h"
#include "cli/language.h"

namespace {

bool report_on_standard_error = false;
thread_local ConsoleCapture* captured = nullptr;
std::size_t status_width = 0;  // in characters, of the status line on the screen

std::FILE* stream_of(Channel channel) {
    return channel == Channel::problems || report_on_standard_error ? stderr : stdout;
}

// What went to standard output before comes first, as it was printed first.
void write_to(Channel channel, const std::string& text) {
    if (captured != nullptr) {
        (channel == Channel::problems ? captured->problems : captured->report) += text;
        return;
    }
    std::FILE* stream = stream_of(channel);
    if (stream == stderr) std::fflush(stdout);
    write_console(stream, text);
}

std::string formatted(const char* format, va_list arguments) {
    std::string converted = console_format(format);
    va_list again;
    va_copy(again, arguments);
    int size = std::vsnprintf(nullptr, 0, converted.c_str(), arguments);
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
    std::vsnprintf(text.data(), text.size(), converted.c_str(), again);
    va_end(again);
    return std::string(text.data(), text.size() - 1);
}

// Characters as the screen shows them: bytes that do not begin a UTF-8 sequence are not counted.
std::size_t shown_width(const std::string& text) {
    std::size_t width = 0;
    for (unsigned char byte : text) width += (byte & 0xC0) != 0x80;
    return width;
}

// The usage screen's texts hold nearly every Russian letter.
bool console_shows_russian() {
    const Text* const texts[] = {&usage_head,        &usage_files,           &usage_time_lines,
                                 &usage_video_lines, &usage_frame_rate_lines, &usage_align_lines,
                                 &usage_soft_table_lines, &usage_hard_table_lines, &usage_tail};
    for (const Text* text : texts) {
        if (!console_shows(text->russian)) return false;
    }
    return true;
}

}  // namespace

void start_console() {
    start_platform_console();
    Language language = user_language();
    // Question marks tell the user nothing: English does, where the console cannot show Russian.
    if (language == Language::russian && !console_shows_russian()) language = Language::english;
    choose_language(language);
}

void report_to_standard_error() {
    report_on_standard_error = true;
}

void console_print(Channel channel, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatted(format, arguments);
    va_end(arguments);
    write_to(channel, text);
}

void capture_console(ConsoleCapture* capture) {
    captured = capture;
}

void console_status(const char* format, ...) {
    if (!stream_is_terminal(stderr)) return;
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatted(format, arguments);
    va_end(arguments);
    std::size_t width = shown_width(text);
    std::string line = "\r" + text + std::string(status_width > width ? status_width - width : 0, ' ');
    status_width = width;
    write_console(stderr, line);
    std::fflush(stderr);
}

void console_status_done() {
    if (status_width == 0) return;
    write_console(stderr, "\r" + std::string(status_width, ' ') + "\r");
    std::fflush(stderr);
    status_width = 0;
}

void console_print_text(Channel channel, const char* text) {
    write_to(channel, console_format(text));
}

void console_print_raw(Channel channel, const std::string& text) {
    write_to(channel, text);
}

// ASCII only, so it goes out as it is on every console.
void console_progress(int percent) {
    if (captured != nullptr || !stream_is_terminal(stderr)) return;
    std::fprintf(stderr, "\r%3d %%", percent);
    std::fflush(stderr);
}

void console_progress_done() {
    if (captured == nullptr && stream_is_terminal(stderr)) std::fputs("\r      \r", stderr);
}

void console_flush() {
    std::fflush(stdout);
    std::fflush(stderr);
}

bool channel_is_terminal(Channel channel) {
    return stream_is_terminal(stream_of(channel));
}
