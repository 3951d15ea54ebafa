/*
 * Answers questions about folders through the wide Win32 calls: names come in as narrow strings,
 * pass through wide_text for the system and return through utf8_text. Nothing is kept between
 * calls. The last error belongs to the thread and later calls may replace it, so it is copied at
 * once wherever it decides the result.
 */
#include <windows.h>

#include <algorithm>

#include "bytes/folders.h"
#include "bytes/wide_text_win32.h"

namespace {

bool ends_in_separator(const std::string& name) {
    // The colon counts because "C:" names the drive's current folder: "C:" and "a.srt" join to
    // "C:a.srt", while a backslash between them would lead to the drive's root.
    return !name.empty() && (name.back() == '\\' || name.back() == '/' || name.back() == ':');
}

// The volume and the file index name a folder whatever path leads to it.
bool identity_of(const std::string& name, BY_HANDLE_FILE_INFORMATION& information) {
    // Access 0 is enough to ask for the identity, and full sharing keeps the open from clashing
    // with other users of the folder. Without FILE_FLAG_BACKUP_SEMANTICS CreateFileW does not open
    // a folder.
    HANDLE folder = CreateFileW(wide_text(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandle(folder, &information) != 0;
    CloseHandle(folder);
    return known;
}

}  // namespace

bool is_folder(const std::string& name) {
    DWORD attributes = GetFileAttributesW(wide_text(name).c_str());
    // INVALID_FILE_ATTRIBUTES has all its bits set, the folder bit too, so a missing name would
    // pass for a folder without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_present(const std::string& name) {
    return GetFileAttributesW(wide_text(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FolderListing list_folder(const std::string& name) {
    FolderListing listing;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide_text(path_in_folder(name, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // Not a failure: nothing matched the pattern, as in the empty root of a drive, and the
        // listing ends up read and empty. A missing folder gives a different code.
        if (code != ERROR_FILE_NOT_FOUND) {
            listing.problem = file_problem_from_system(static_cast<long>(code));
            return listing;
        }
    } else {
        do {
            // This also drops "." and "..", which the search reports as folders.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) listing.names.push_back(utf8_text(found.cFileName));
        } while (FindNextFileW(search, &found));
        // Read before FindClose can replace it; it tells the listing's end from a search that
        // broke off.
        DWORD code = GetLastError();
        FindClose(search);
        if (code != ERROR_NO_MORE_FILES) {
            listing.problem = file_problem_from_system(static_cast<long>(code));
            listing.names.clear();
            return listing;
        }
    }
    std::sort(listing.names.begin(), listing.names.end());
    listing.read = true;
    return listing;
}

bool make_folder(const std::string& name, FileProblem& problem) {
    if (CreateDirectoryW(wide_text(name).c_str(), nullptr) != 0) return true;
    // Kept before is_folder runs, whose own system call may replace the last error that problem is
    // made from.
    DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS && is_folder(name)) return true;
    problem = file_problem_from_system(static_cast<long>(code));
    return false;
}

bool same_folder(const std::string& one, const std::string& other) {
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return identity_of(one, first) && identity_of(other, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    return ends_in_separator(folder) ? folder + name : folder + "\\" + name;
}
