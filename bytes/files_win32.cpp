#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>

#include "bytes/interruption.h"
#include "bytes/files.h"
#include "bytes/files_platform.h"
#include "bytes/wide_text_win32.h"

namespace {

// The C library keeps the Windows error of its last call beside errno.
FileProblem problem_of_last_call() {
    unsigned long code = _doserrno;
    // A full disk is told by errno, ahead of the Windows code. A code of 0 means the C library
    // noted no Windows error, so the thread's last error is used.
    if (errno == ENOSPC) return FileProblem{FileProblemKind::disk_full, std::string()};
    if (code != 0) return file_problem_from_system(static_cast<long>(code));
    return file_problem_from_system(static_cast<long>(GetLastError()));
}

FileProblem problem_of_last_error() {
    return file_problem_from_system(static_cast<long>(GetLastError()));
}

long read_descriptor(void* context, char* buffer, std::size_t capacity) {
    InputFile& file = *static_cast<InputFile*>(context);
    // _read returns an int and refuses a larger count, so a huge capacity is cut. The caller just
    // gets a shorter read.
    unsigned size = capacity > INT_MAX ? INT_MAX : static_cast<unsigned>(capacity);
    int got = _read(file.descriptor, buffer, size);
    if (got < 0) file.problem = problem_of_last_call();
    return got;
}

bool write_descriptor(void* context, const char* data, std::size_t size) {
    OutputFile& file = *static_cast<OutputFile*>(context);
    while (size > 0) {
        unsigned piece = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        // The C library does not clear this on success, so a code left by an earlier call could
        // otherwise be reported for this one.
        _doserrno = 0;
        int done = _write(file.descriptor, data, piece);
        if (done <= 0) {
            // A result of 0 comes without an error code, so it is reported as a full disk
            // directly.
            file.problem = done == 0 ? FileProblem{FileProblemKind::disk_full, std::string()} : problem_of_last_call();
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// An absolute name, with the drive's current folder put in for "D:name"; one
// too long for the plain form, or whose folder leaves no room for a temporary
// name beside it, gets the form without the length limit.
std::wstring full_path(const std::wstring& name) {
    // Without a buffer the call gives the size with the terminator, and with one the length
    // without it. For "C:\a" that is 5, then 4, and the resize drops the terminator.
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
    full.resize(size);
    const std::size_t temporary_name_room = 26;  // a backslash and "vax%lx-%x.tmp" at its longest
    std::size_t folder_length = full.find_last_of(L"\\/");
    // MAX_PATH is 260: a folder part of 233 characters fits, as 233 + 26 is 259, but one of 234
    // reaches 260 and gets the long form.
    bool fits = full.size() < MAX_PATH &&
                (folder_length == std::wstring::npos || folder_length + temporary_name_room < MAX_PATH);
    if (fits || full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) {
        return full;
    }
    // "\\server\share\x" becomes "\\?\UNC\server\share\x", and "C:\x" becomes "\\?\C:\x". Such
    // names are not normalized by Windows, which is why the path is made absolute first.
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Reading shares delete, so the output can replace the file while it is read.
HANDLE open_shared(const std::wstring& name, DWORD access) {
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int descriptor_of(HANDLE handle, int flags) {
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    // On success the descriptor owns the handle and _close ends both. On failure the handle is
    // closed here, so a caller must not close it in either case.
    if (descriptor < 0) CloseHandle(handle);
    return descriptor;
}

// The file an existing name stands for, links followed.
std::wstring final_path(HANDLE handle, const std::wstring& name) {
    DWORD size = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0) return name;
    std::wstring path(size, L'\0');
    size = GetFinalPathNameByHandleW(handle, &path[0], size, FILE_NAME_NORMALIZED);
    // A result that does not fit means the path grew between the two calls. The name given is then
    // used as it stands.
    if (size == 0 || size >= path.size()) return name;
    path.resize(size);
    return path;
}

std::wstring folder_of(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L"\\/");
    // The slash is kept so that a file name can be appended directly: "C:\out\a.txt" gives
    // "C:\out\".
    return slash == std::wstring::npos ? L".\\" : path.substr(0, slash + 1);
}

bool is_folder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fail(FileProblem& problem, FileProblemKind kind) {
    problem = FileProblem{kind, std::string()};
    return false;
}

// Shared for delete, so that an interruption can remove it while it is open.
HANDLE create_temporary_beside(const std::wstring& target, std::wstring& name) {
    std::wstring folder = folder_of(target);
    unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        wchar_t suffix[32];
        wsprintfW(suffix, L"vax%lx-%x.tmp", process, attempt);
        name = folder + suffix;
        // CREATE_NEW fails on a name already taken, so no existing file is overwritten and the
        // next number is tried. Process 4660 starts with "vax1234-0.tmp". Another error ends the
        // search at once, with the last error left for the caller to read.
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

bool open_temporary_beside(OutputFile& file, const std::wstring& target) {
    std::wstring temporary;
    if (!begin_watched_creation()) {
        file.problem = file_problem_from_system(ERROR_OPERATION_ABORTED);  // as EINTR on POSIX
        return false;
    }
    HANDLE handle = create_temporary_beside(target, temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        end_watched_creation();
        file.problem = problem_of_last_error();
        return false;
    }
    file.temporary = utf8_text(temporary);
    delete_on_interruption(file.temporary);
    end_watched_creation();
    file.descriptor = descriptor_of(handle, _O_WRONLY);
    if (file.descriptor < 0) {
        file.problem = problem_of_last_call();
        DeleteFileW(temporary.c_str());
        forget_on_interruption();
        file.temporary.clear();
        return false;
    }
    return true;
}

// The replacement opens the old output for writing and deletes it: a program
// that holds it open without sharing that stops it, and is found here, before the pass.
bool check_replaceable(HANDLE& existing, const std::wstring& path, FileProblem& problem) {
    // The handle already open shares reading, writing and deletion, so it does not block this one.
    // The caller owns whichever handle existing holds afterwards: the new one on success, the old
    // one on failure.
    HANDLE replaceable = open_shared(path, GENERIC_READ | GENERIC_WRITE | DELETE);
    if (replaceable == INVALID_HANDLE_VALUE) {
        problem = problem_of_last_error();
        return false;
    }
    CloseHandle(existing);
    existing = replaceable;
    return true;
}

}  // namespace

bool open_input_file(const std::string& name, InputFile& file) {
    std::wstring path = full_path(wide_text(name));
    // CreateFileW refuses a folder with a plain access error, so asking for the attributes first
    // gives the clearer reason.
    if (is_folder(GetFileAttributesW(path.c_str()))) return fail(file.problem, FileProblemKind::folder);
    HANDLE handle = open_shared(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) {
        file.problem = problem_of_last_error();
        return false;
    }
    file.descriptor = descriptor_of(handle, _O_RDONLY);
    if (file.descriptor < 0) file.problem = problem_of_last_call();
    return file.descriptor >= 0;
}

// Text mode would end the input at a Ctrl+Z and drop its carriage returns.
bool open_standard_input(InputFile& file) {
    _setmode(_fileno(stdin), _O_BINARY);
    file.descriptor = _dup(_fileno(stdin));
    if (file.descriptor < 0) file.problem = problem_of_last_call();
    return file.descriptor >= 0;
}

ByteReader input_file_reader(InputFile& file) {
    return ByteReader{read_descriptor, &file};
}

void close_input_file(InputFile& file) {
    if (file.descriptor >= 0) _close(file.descriptor);
    file.descriptor = -1;
}

bool create_output_file(const std::string& name, OutputFile& file) {
    std::wstring path = full_path(wide_text(name));
    file.target = utf8_text(path);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (is_folder(attributes)) return fail(file.problem, FileProblemKind::folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return fail(file.problem, FileProblemKind::read_only);
    }
    HANDLE existing = open_shared(path, GENERIC_WRITE);
    if (existing == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // Only a missing file leads to a new output. A missing folder gives a different error and
        // fails here, before anything is read or written.
        if (error == ERROR_FILE_NOT_FOUND) return open_temporary_beside(file, path);
        file.problem = file_problem_from_system(static_cast<long>(error));
        return false;
    }
    if (GetFileType(existing) != FILE_TYPE_DISK) {
        // The descriptor takes over the handle. The temporary name stays empty, so commit has
        // nothing to move and only closes.
        file.descriptor = descriptor_of(existing, _O_WRONLY);  // a device such as NUL
        return file.descriptor >= 0 || fail(file.problem, FileProblemKind::other);
    }
    bool replaceable = check_replaceable(existing, path, file.problem);
    // The path is asked from the handle, so this must come before CloseHandle. Closing follows for
    // both outcomes of the check.
    std::wstring target = final_path(existing, path);
    CloseHandle(existing);
    if (!replaceable) return false;
    file.target = utf8_text(target);
    return open_temporary_beside(file, target);
}

// Text mode would put a carriage return before every line feed.
bool create_standard_output(OutputFile& file) {
    _setmode(_fileno(stdout), _O_BINARY);
    file.descriptor = _dup(_fileno(stdout));
    if (file.descriptor < 0) file.problem = problem_of_last_call();
    return file.descriptor >= 0;
}

ByteWriter output_file_writer(OutputFile& file) {
    return ByteWriter{write_descriptor, &file};
}

// FlushFileBuffers, which waits for the device: the cost of an output that survives a power loss.
bool flush_to_device(int descriptor, FileProblem& problem) {
    if (_commit(descriptor) == 0) return true;
    problem = problem_of_last_call();
    return false;
}

bool close_descriptor(int descriptor, FileProblem& problem) {
    if (_close(descriptor) == 0) return true;
    problem = problem_of_last_call();
    return false;
}

// Replacing keeps the old file's attributes and security; a new name is a plain move.
bool move_temporary_onto_target(OutputFile& file) {
    std::wstring temporary = wide_text(file.temporary);
    std::wstring target = wide_text(file.target);
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    if (GetLastError() == ERROR_FILE_NOT_FOUND && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    file.problem = problem_of_last_error();
    return false;
}

// Windows offers no flush of a folder's entries; the move above is written through instead.
void flush_folder_of(const std::string&) {}

void delete_temporary(const std::string& temporary) {
    DeleteFileW(wide_text(temporary).c_str());
}
