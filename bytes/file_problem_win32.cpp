/*
 * Sorts a Windows error code or HRESULT into the kinds a message can be built from. A wrapped code
 * is unwrapped before sorting, and only a code left without a kind gets the system's text, as
 * UTF-8 without its line end.
 */
#include <windows.h>

#include "bytes/file_problem.h"
#include "bytes/wide_text_win32.h"

namespace {

std::string system_text(DWORD code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Inserts are ignored because no arguments are passed for them.
    DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When no message is found, size is 0 and text stays null, which LocalFree accepts.
    std::wstring wide = size > 0 ? std::wstring(text, size) : std::wstring();
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) wide.pop_back();
    if (!wide.empty()) return utf8_text(wide);
    char number[32];
    // Eight digits at least, so 5 becomes "error 0x00000005".
    wsprintfA(number, "0x%08lX", static_cast<unsigned long>(code));
    return std::string("error ") + number;
}

FileProblemKind kind_of(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return FileProblemKind::missing;
        case ERROR_ACCESS_DENIED: return FileProblemKind::no_permission;
        case ERROR_DIRECTORY: return FileProblemKind::folder;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return FileProblemKind::disk_full;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
        case ERROR_UNABLE_TO_REMOVE_REPLACED: return FileProblemKind::held_open;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return FileProblemKind::closed_pipe;
        default: return FileProblemKind::other;
    }
}

}  // namespace

FileProblem file_problem_from_system(long code) {
    DWORD number = static_cast<DWORD>(code);
    // An HRESULT that wraps a Windows error code means what the code means.
    DWORD plain = HRESULT_FACILITY(number) == FACILITY_WIN32 && (number & 0x80000000u) ? HRESULT_CODE(number) : number;
    // 0x80070005 is sorted as 5, access denied, and so becomes no_permission; the text below is
    // looked up by the whole number.
    FileProblemKind kind = kind_of(plain);
    return FileProblem{kind, kind == FileProblemKind::other ? system_text(number) : std::string()};
}
