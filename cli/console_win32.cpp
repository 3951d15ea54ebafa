#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cli/console.h"
#include "bytes/wide_text_win32.h"

namespace {

HANDLE output = INVALID_HANDLE_VALUE;
bool output_is_console = false;
UINT console_code_page = CP_OEMCP;

// A console shows UTF-16 whatever its code page; a file or a pipe gets the
// console's code page, as programs there expect.
void write_text(const std::string& text) {
    if (output_is_console) {
        std::wstring wide = wide_text(text);
        DWORD written = 0;
        WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::string bytes = to_console_text(text.c_str());
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace

void start_console() {
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    output_is_console = GetConsoleMode(output, &mode) != 0;
    UINT code_page = GetConsoleOutputCP();
    console_code_page = code_page != 0 ? code_page : GetOEMCP();
}

std::string to_console_text(const char* text) {
    std::wstring wide = wide_text(text);
    int size = WideCharToMultiByte(console_code_page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0) {
        WideCharToMultiByte(console_code_page, 0, wide.data(), static_cast<int>(wide.size()), &bytes[0], size,
                            nullptr, nullptr);
    }
    return bytes;
}

std::string console_name(const std::string& name) {
    // Names came in as UTF-16 and are held as UTF-8, like the texts.
    return name;
}

void console_print(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    write_text(text.data());
}

void console_print_text(const char* text) {
    write_text(text);
}

void console_print_raw(const std::string& text) {
    write_text(text);
}

void console_flush() {
    std::fflush(stdout);
}

bool standard_output_is_terminal() {
    // NUL is a character device too; only a console has a console mode.
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}
