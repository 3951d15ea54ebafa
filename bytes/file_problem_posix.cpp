#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

#include "bytes/file_problem.h"

namespace {

// In the C locale the text is ASCII, whatever encoding the console speaks.
std::string system_text(int code) {
    // Made at the first call and kept for the whole run, so it is never freed.
    static locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // Without that locale the number stands in, as in "error 5".
    return plain != static_cast<locale_t>(0) ? strerror_l(code, plain) : "error " + std::to_string(code);
}

FileProblemKind kind_of(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR: return FileProblemKind::missing;
        case EACCES:
        case EPERM: return FileProblemKind::no_permission;
        case EISDIR: return FileProblemKind::folder;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return FileProblemKind::disk_full;  // past the size a process may write (ulimit -f): no room either
        case ETXTBSY: return FileProblemKind::held_open;
        case EPIPE: return FileProblemKind::closed_pipe;
        default: return FileProblemKind::other;
    }
}

}  // namespace

FileProblem file_problem_from_system(long code) {
    int number = static_cast<int>(code);
    FileProblemKind kind = kind_of(number);
    return FileProblem{kind, kind == FileProblemKind::other ? system_text(number) : std::string()};
}
