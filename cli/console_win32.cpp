#include <windows.h>

#include <cstdio>

#include "bytes/wide_text_win32.h"
#include "cli/console.h"
#include "cli/console_platform.h"

namespace {

HANDLE output = INVALID_HANDLE_VALUE;
bool output_is_console = false;
UINT console_code_page = CP_OEMCP;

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

void start_console() {
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    output_is_console = GetConsoleMode(output, &mode) != 0;
    UINT code_page = GetConsoleOutputCP();
    console_code_page = code_page != 0 ? code_page : GetOEMCP();
}

// Names came in as UTF-16 and are held as UTF-8, like the texts: all is converted at the end.
std::string console_format(const char* text) {
    return text;
}

// A console shows UTF-16 whatever its code page; a file or a pipe gets the
// console's code page, as programs there expect.
void write_console(const std::string& text) {
    if (output_is_console) {
        std::wstring wide = wide_text(text);
        DWORD written = 0;
        WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::string bytes = in_code_page(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

namespace {

// NUL is a character device too; only a console has a console mode.
bool is_console(DWORD standard_handle) {
    HANDLE handle = GetStdHandle(standard_handle);
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool standard_output_is_terminal() {
    return is_console(STD_OUTPUT_HANDLE);
}

bool error_output_is_terminal() {
    return is_console(STD_ERROR_HANDLE);
}

// The console's window closes with the program, so only a console shared with its
// shell is one the user typed in. Output that goes elsewhere was asked for by a program.
bool started_in_own_console() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1 && standard_output_is_terminal();
}
