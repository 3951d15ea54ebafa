/*
 * Opens files as Win32 handles and wraps each in a C runtime descriptor, which the byte reader and
 * writer reach through a pointer. Output to a disk file goes to a temporary file in the target's
 * folder and takes the target's place only in commit_output_file, so abandoning it leaves the old
 * content alone. A device is written to directly, and a temporary name left empty tells the
 * closing calls that there is nothing to move or delete.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>

#include "bytes/script_files.h"
#include "bytes/wide_text_win32.h"

namespace {

long read_descriptor(void* context, char* buffer, std::size_t capacity) {
    // _read returns an int, so a larger request is cut to INT_MAX and the caller gets a short
    // read.
    unsigned size = capacity > INT_MAX ? INT_MAX : static_cast<unsigned>(capacity);
    return _read(*static_cast<int*>(context), buffer, size);
}

bool write_descriptor(void* context, const char* data, std::size_t size) {
    int descriptor = *static_cast<int*>(context);
    while (size > 0) {
        unsigned piece = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        int done = _write(descriptor, data, piece);
        // _write may take less than it was given, so the loop goes on with the rest; a result of 0
        // counts as failure, or the loop would never end.
        if (done <= 0) return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Reading shares delete, so the output can replace the file while it is read.
HANDLE open_shared(const std::wstring& name, DWORD access) {
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int descriptor_of(HANDLE handle, int flags) {
    // On success the descriptor owns the handle and _close closes both; on failure the handle is
    // closed here, so callers never close it. _O_BINARY keeps CR LF and 0x1A bytes untranslated.
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0) CloseHandle(handle);
    return descriptor;
}

// The file an existing name stands for, links followed.
std::wstring final_path(HANDLE handle, const std::wstring& name) {
    wchar_t path[32768];
    DWORD size = GetFinalPathNameByHandleW(handle, path, 32768, FILE_NAME_NORMALIZED);
    // A size of 32768 or more is the room needed, not a length written, so the given name is used
    // then too.
    return size > 0 && size < 32768 ? std::wstring(path, size) : name;
}

std::wstring folder_of(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
}

bool open_temporary_beside(OutputFile& file) {
    std::wstring target = wide_text(file.target);
    wchar_t temporary[MAX_PATH + 1];
    // With 0 as its number the call also creates the empty file. That is why it is opened with
    // TRUNCATE_EXISTING below, and deleted if that fails.
    if (GetTempFileNameW(folder_of(target).c_str(), L"vax", 0, temporary) == 0) return false;
    file.temporary = utf8_text(temporary);
    HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    file.descriptor = handle == INVALID_HANDLE_VALUE ? -1 : descriptor_of(handle, _O_WRONLY);
    if (file.descriptor < 0) {
        DeleteFileW(temporary);
        file.temporary.clear();
        return false;
    }
    return true;
}

}  // namespace

bool open_input_file(const std::string& name, InputFile& file) {
    HANDLE handle = open_shared(wide_text(name), GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) return false;  // a folder cannot be opened so either
    file.descriptor = descriptor_of(handle, _O_RDONLY);
    return file.descriptor >= 0;
}

ByteReader input_file_reader(InputFile& file) {
    // The reader holds the address of file.descriptor, so file must stay in place while the reader
    // is in use.
    return ByteReader{read_descriptor, &file.descriptor};
}

void close_input_file(InputFile& file) {
    if (file.descriptor >= 0) _close(file.descriptor);
    file.descriptor = -1;
}

bool create_output_file(const std::string& name, OutputFile& file) {
    std::wstring wide = wide_text(name);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    file.target = name;
    HANDLE existing = open_shared(wide, GENERIC_WRITE);
    if (existing != INVALID_HANDLE_VALUE && GetFileType(existing) != FILE_TYPE_DISK) {
        file.descriptor = descriptor_of(existing, _O_WRONLY);  // a device such as NUL
        return file.descriptor >= 0;
    }
    if (existing != INVALID_HANDLE_VALUE) {
        // The path behind a link becomes the target, so the commit replaces the linked file and
        // not the link.
        file.target = utf8_text(final_path(existing, wide));
        CloseHandle(existing);
    }
    return open_temporary_beside(file);
}

ByteWriter output_file_writer(OutputFile& file) {
    return ByteWriter{write_descriptor, &file.descriptor};
}

bool commit_output_file(OutputFile& file) {
    // The temporary was opened without sharing, so it must be closed before it can be moved; a
    // failed close also stops the replacement.
    bool written = _close(file.descriptor) == 0;
    file.descriptor = -1;
    if (file.temporary.empty()) return written;
    std::wstring temporary = wide_text(file.temporary);
    std::wstring target = wide_text(file.target);
    // Replacing keeps the old file's attributes and security; a new name is a plain move.
    bool replaced = written && (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
                                MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
    if (!replaced) DeleteFileW(temporary.c_str());
    file.temporary.clear();
    return replaced;
}

// After a commit the descriptor is -1 and the temporary name empty, so calling this then does
// nothing.
void abandon_output_file(OutputFile& file) {
    if (file.descriptor >= 0) _close(file.descriptor);
    file.descriptor = -1;
    if (!file.temporary.empty()) DeleteFileW(wide_text(file.temporary).c_str());
    file.temporary.clear();
}
