#pragma once
#include <string>

// Why a file could not be opened, read or written, for the message that follows.
// closed_pipe: the program reading a pipe ended before all was written.
enum class FileProblemKind { none, missing, no_permission, folder, disk_full, read_only, held_open, closed_pipe, other };

struct FileProblem {
    FileProblemKind kind = FileProblemKind::none;
    std::string system_text;  // the system's own words, for other
};

// The problem a system error code stands for: errno on POSIX, a Windows error
// code or HRESULT on Windows.
FileProblem file_problem_from_system(long code);
