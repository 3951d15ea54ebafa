#include <windows.h>

#include <cstdio>

#include "bytes/wide_text_win32.h"
#include "cli/console.h"
#include "cli/console_platform.h"

namespace {

UINT console_code_page = CP_OEMCP;

HANDLE handle_of(std::FILE* stream) {
    return GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

std::string in_code_page(const std::string& text) {
    std::wstring wide = wide_text(text);
    int size = WideCharToMultiByte(console_code_page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(console_code_page, 0, wide.data(), static_cast<int>(wide.size()), &bytes[0], size,
                            nullptr, nullptr);
    }
    return bytes;
}

}  // namespace

void start_platform_console() {
    UINT code_page = GetConsoleOutputCP();
    console_code_page = code_page != 0 ? code_page : GetOEMCP();
}

// The code page is what a redirected text is written in; on the console itself it
// stands for what the user set up to read.
bool console_shows(const char* text) {
    if (console_code_page == CP_UTF8) return true;
    std::wstring wide = wide_text(text);
    BOOL defaulted = FALSE;
    int size = WideCharToMultiByte(console_code_page, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                   nullptr, 0, nullptr, &defaulted);
    // A code page that cannot tell a missing character (some multi-byte ones) is taken at its word.
    return size == 0 || !defaulted;
}

// Names came in as UTF-16 and are held as UTF-8, like the texts: all is converted at the end.
std::string console_format(const char* text) {
    return text;
}

// A console shows UTF-16 whatever its code page; a file or a pipe gets the
// console's code page, as programs there expect.
void write_console(std::FILE* stream, const std::string& text) {
    HANDLE handle = handle_of(stream);
    if (is_console(handle)) {
        std::wstring wide = wide_text(text);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::string bytes = in_code_page(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

bool stream_is_terminal(std::FILE* stream) {
    // NUL is a character device too; only a console has a console mode.
    HANDLE handle = handle_of(stream);
    return GetFileType(handle) == FILE_TYPE_CHAR && is_console(handle);
}

// The console's window closes with the program, so only a console shared with its
// shell is one the user typed in. Output that goes elsewhere was asked for by a program.
bool started_in_own_console() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1 && stream_is_terminal(stdout);
}
